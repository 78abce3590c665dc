// A stand-in for a table window in tests.
#pragma once

#include "entry/Table.h"

namespace truvex::test {

// Stands in for the table window: entries typed in a window are checked
// more strictly than those set without one; counts how often it was closed.
class StubWindow : public TTableWindow {
public:
    explicit StubWindow(TGridTable& table) : table_(&table) { table.AttachWindow(this); }
    ~StubWindow() override
    {
        if (table_->Window() == this)
            table_->DetachWindow();
    }
    void CloseTableWindow() override
    {
        ++closed;
        table_->DetachWindow();
    }
    int closed = 0;

private:
    TGridTable* table_;
};

}  // namespace truvex::test
