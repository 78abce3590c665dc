// Any bytes as clipboard text or a point file pasted into an external p-y
// curve: the import must fill rows or refuse with a message, never crash
// or grow the table past its limit.
#include "entry/InputTables.h"
#include "entry/ProjectTables.h"
#include "project/PointImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto tables = truvex::TInputTables::FromResource();
    truvex::TGridTable& sets = tables->ExternalPYCurves();
    sets.SetRowCount(1);
    truvex::TGridTable& curve = sets.Column(truvex::ExternalPYColumn::Points).GetTable(0);
    try {
        const std::string text(reinterpret_cast<const char*>(data), size);
        truvex::ImportPoints(curve, truvex::ClipboardPointLines(text));
    } catch (const std::exception&) {
        // A refused text or value ends in a message in the program.
    }
    if (curve.MaxRows() > 0 && curve.RowCount() > curve.MaxRows())
        std::abort();
    return 0;
}
