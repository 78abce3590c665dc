// The results of the last analysis that the project keeps for the model
// views, filled by the plot-data reader.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace truvex {

// One kind of station value of a case. A case with fewer stations than
// the longest case of its file counts as many, repeating its last value;
// the repetitions are not stored, so the memory follows the file.
class TStationValues {
public:
    std::size_t size() const { return std::max(values_.size(), count_); }
    bool empty() const { return size() == 0; }
    // Beyond the own values, the last one (0 when there is none).
    long double operator[](std::size_t index) const
    {
        return values_.empty() ? 0 : values_[std::min(index, values_.size() - 1)];
    }
    void push_back(long double value) { values_.push_back(value); }
    // Counts `count` values at least.
    void PadTo(std::size_t count) { count_ = count; }

private:
    std::vector<long double> values_;
    std::size_t count_ = 0;
};

// The results of one case as the model views read them. Station values are
// those plotted (feet, kip-inches and kips for English files); the
// earth-pressure depths are as written by the engine.
struct TCaseResults {
    std::vector<long double> PressureDepth;
    std::vector<long double> PressureTotal;
    TStationValues Depth;
    TStationValues Deflection;
    TStationValues Moment;
    TStationValues Shear;
    TStationValues Reaction;
};

// Result arrays kept by the project, one entry per case of the file.
struct TProjectResults {
    std::vector<TCaseResults> Cases;
    int LargestPressureCount = 0;
};

}  // namespace truvex
