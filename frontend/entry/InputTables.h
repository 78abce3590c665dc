// The input tables of one project, created from their definitions: the
// built-in definition resource or a definition text. The tables form two
// families (grid tables and chart tables) whose registries belong to this
// object, so two sets of tables never see each other's tables.
#pragma once

#include "ProjectTables.h"
#include "Table.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

class TInputTables {
public:
    // Creates the tables described by a definition text, in its order, each
    // with no rows. Throws EReadError for a faulty definition.
    explicit TInputTables(std::string_view definition);
    // The tables point to the registries held here.
    TInputTables(const TInputTables&) = delete;
    TInputTables& operator=(const TInputTables&) = delete;
    // The tables of the built-in definition resource.
    static std::unique_ptr<TInputTables> FromResource();
    static std::string ResourceDefinition();

    const std::vector<std::unique_ptr<TGridTable>>& Tables() const { return tables_; }
    // The table with that component name; ETableError when there is none.
    TGridTable& Table(std::string_view name) const;

    // The project's tables by what they hold (ETableError when the
    // definition has no such table).
    TGridTable& Stiffness() const { return Table(TableNames::Stiffness); }
    TGridTable& Restraints() const { return Table(TableNames::Restraints); }
    TGridTable& ConcentratedLoads() const { return Table(TableNames::ConcentratedLoads); }
    TGridTable& Springs() const { return Table(TableNames::Springs); }
    TGridTable& Tiebacks() const { return Table(TableNames::Tiebacks); }
    TGridTable& PYModification() const { return Table(TableNames::PYModification); }
    TGridTable& DistributedPressure() const { return Table(TableNames::DistributedPressure); }
    TGridTable& LongTermPressure() const { return Table(TableNames::LongTermPressure); }
    TGridTable& Surcharges() const { return Table(TableNames::Surcharges); }
    TGridTable& SoilLayers() const { return Table(TableNames::SoilLayers); }
    TGridTable& LongTermSoilLayers() const { return Table(TableNames::LongTermSoilLayers); }
    TGridTable& ExternalPYCurves() const { return Table(TableNames::ExternalPYCurves); }
    TGridTable& MomentEICurves() const { return Table(TableNames::MomentEICurves); }

    // Every table emptied and given its minimum number of rows of defaults.
    void ResetRows();
    // Every table switched to the unit system.
    void SetUnits(int system);

    TTableRegistry& GridRegistry() { return gridRegistry_; }
    TTableRegistry& ChartRegistry() { return chartRegistry_; }

private:
    // Declared before the tables: the tables leave their registries when
    // they are destroyed.
    TTableRegistry gridRegistry_;
    TTableRegistry chartRegistry_;
    std::vector<std::unique_ptr<TGridTable>> tables_;
};

}  // namespace truvex
