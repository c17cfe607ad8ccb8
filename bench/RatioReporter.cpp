/*
 * Stores each measured run's time and counters by name as the library reports it, then lets the
 * console print as usual, so ratios can be asked for once the benchmarks have run.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace {
// The function and its arguments, without the run's settings such as a fixed
// number of iterations.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run)
{
    const std::string& args = run.run_name.args;
    return run.run_name.function_name + (args.empty() ? std::string() : "/" + args);
}
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Aggregates such as the mean or "min" are left out, and so are failed runs; the iteration
        // check also keeps the division below from zero.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
            continue;
        // The accumulated time is in seconds: 0.002 s over 1000 iterations gives 2000 ns.
        // Repetitions share a name, so the last one stays.
        m_times[nameOf(run)] = run.real_accumulated_time * 1e9 / double(run.iterations);
        m_counters[nameOf(run)] = run.counters;
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::nanoseconds(const std::string& name) const
{
    const auto it = m_times.find(name);
    return it == m_times.end() ? 0.0 : it->second;
}

double RatioReporter::counter(const std::string& name, const std::string& counter) const
{
    const auto run = m_counters.find(name);
    if (run == m_counters.end())
        return 0.0;
    const auto it = run->second.find(counter);
    return it == run->second.end() ? 0.0 : it->second.value;
}

void RatioReporter::printRatio(const std::string& label, const std::string& name, const std::string& baseline,
                               const std::string& goal) const
{
    const double ours = nanoseconds(name), base = nanoseconds(baseline);
    // A run without a stored time reads as 0, which must not become the divisor.
    if (ours <= 0 || base <= 0)
        return;
    std::printf("%s: %.1f ns against %.1f ns: %.2fx (goal %s)\n", label.c_str(), ours, base, ours / base,
                goal.c_str());
}
