// Writes the main frame's device-arrival sound: a short two-note chime as a
// mono 16-bit PCM WAV file, at the path given as the only argument.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put(std::vector<unsigned char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void tone(std::vector<int16_t>& samples, double hz, int ms, uint32_t rate)
{
    const uint32_t count = rate * ms / 1000;
    for (uint32_t i = 0; i < count; ++i) {
        // A short fade at both ends keeps the notes from clicking.
        const double fade = std::fmin(1.0, std::fmin(i, count - i) / (rate * 0.01));
        samples.push_back(static_cast<int16_t>(9000 * fade * std::sin(2 * M_PI * hz * i / rate)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSound <file.wav>\n");
        return 2;
    }
    const uint32_t rate = 22050;
    std::vector<int16_t> samples;
    tone(samples, 660, 120, rate);
    tone(samples, 880, 180, rate);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);

    std::vector<unsigned char> out;
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(c);
    put(out, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(c);
    put(out, 16, 4);
    put(out, 1, 2);         // PCM
    put(out, 1, 2);         // mono
    put(out, rate, 4);
    put(out, rate * 2, 4);  // bytes per second
    put(out, 2, 2);         // block align
    put(out, 16, 2);        // bits per sample
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(c);
    put(out, dataBytes, 4);
    for (int16_t s : samples)
        put(out, static_cast<uint16_t>(s), 2);

    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
