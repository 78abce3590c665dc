/*
 * Adds chart settings to a grid table: four flags read as named properties, and graphic parameters
 * read and written after the columns of a definition. Properties the chart does not know fall
 * through to the base reader. Copies made through NewTable and CopyDefinitionTo carry the chart
 * settings only when the target is itself a chart table.
 */
#include "TableChart.h"

#include "Definition.h"

namespace truvex {

TGridTableChart::TGridTableChart(TTableRegistry& registry, TGridTable* ownerTable) : TGridTable(registry, ownerTable)
{
}

bool TGridTableChart::ReadProperty(std::string_view property, TDefinitionReader& reader)
{
    // Each known name consumes one boolean from the reader. Any other name is left to TGridTable,
    // whose result is returned unchanged.
    if (property == "GetDataFromFile")
        GetDataFromFile = reader.ReadBoolean();
    else if (property == "OKCancelButtons")
        OKCancelButtons = reader.ReadBoolean();
    else if (property == "InvertedXAxis")
        InvertedXAxis = reader.ReadBoolean();
    else if (property == "InvertedYAxis")
        InvertedYAxis = reader.ReadBoolean();
    else
        return TGridTable::ReadProperty(property, reader);
    return true;
}

// New sub-tables share this table's registry and are chart tables, so they also read and write the
// chart's column tail.
std::unique_ptr<TGridTable> TGridTableChart::NewTable(TGridTable& owner) const
{
    return std::make_unique<TGridTableChart>(Registry(), &owner);
}

void TGridTableChart::CopyDefinitionTo(TGridTable& copy) const
{
    TGridTable::CopyDefinitionTo(copy);
    // A copy that is a plain TGridTable gets only the base definition, and the chart fields are
    // skipped.
    if (auto* chart = dynamic_cast<TGridTableChart*>(&copy)) {
        chart->GetDataFromFile = GetDataFromFile;
        chart->OKCancelButtons = OKCancelButtons;
        chart->InvertedXAxis = InvertedXAxis;
        chart->InvertedYAxis = InvertedYAxis;
        chart->Graphics = Graphics;
    }
}

void TGridTableChart::ReadColTail(TDefinitionReader& reader)
{
    // Reads ShowChart, DrawInPaintBox and then the four Values, in the order WriteColTail writes
    // them. Any read failure is raised again as one EReadError with a fixed message, dropping the
    // original message.
    try {
        Graphics.ShowChart = reader.ReadBoolean();
        Graphics.DrawInPaintBox = reader.ReadBoolean();
        for (int& value : Graphics.Values)
            value = reader.ReadInteger();
    } catch (const EReadError&) {
        throw EReadError("Error reading graphic parameters");
    }
}

void TGridTableChart::WriteColTail(TDefinitionWriter& writer) const
{
    writer.WriteBoolean(Graphics.ShowChart);
    writer.WriteBoolean(Graphics.DrawInPaintBox);
    for (int value : Graphics.Values)
        writer.WriteInteger(value);
    // The six values end with a line break.
    writer.NewLine();
}

}  // namespace truvex
