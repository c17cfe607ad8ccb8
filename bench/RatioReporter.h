// The console's report, plus ratios between benchmarks of the same run: a
// figure against its baseline measured moments apart on the same machine.
#ifndef CANOPY_BENCH_RATIOREPORTER_H
#define CANOPY_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Real time per iteration in nanoseconds of the run named `name`: the
    // function and its arguments, "BM_Load/100"; 0 when it did not run.
    double nanoseconds(const std::string& name) const;
    // The user counter `counter` of that run; 0 when there is none.
    double counter(const std::string& name, const std::string& counter) const;
    // Prints "<label>: <ratio>x (goal ...)" for the time of `name` over that
    // of `baseline`; nothing when either did not run.
    void printRatio(const std::string& label, const std::string& name, const std::string& baseline,
                    const std::string& goal) const;

private:
    std::map<std::string, double> m_times;
    std::map<std::string, benchmark::UserCounters> m_counters;
};

#endif
