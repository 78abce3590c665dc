// The input tables of one project, created from their definitions: the
// built-in definition resource or a definition text. The tables form two
// families (grid tables and chart tables) whose registries belong to this
// object, so two sets of tables never see each other's tables.
#pragma once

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
