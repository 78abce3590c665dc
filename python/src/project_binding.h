// truvex.Project: a project file held in memory with every stage, its
// values read and set by name, its tables read as rows, its text saved.
#pragma once

#include "project/ProjectCases.h"

#include <pybind11/pybind11.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace truvex::python {

class Project {
public:
    // Reads the file in `layout` ("current", "2013", "3.0", "2.0"), by
    // default the layout its extension names.
    static std::unique_ptr<Project> open(const std::filesystem::path& path, const std::optional<std::string>& layout);

    // The file it was read from or last saved as: the name an analysis's
    // report shows.
    const std::filesystem::path& path() const { return path_; }
    // The project's text as a save writes it (the current layout, every
    // stage joined).
    std::string text() { return cases_.Text(); }

    // Writes the text to `path`, an existing file only when `overwrite`,
    // and takes `path` as the project's file.
    void save(const std::filesystem::path& path, bool overwrite);

    TProjectCases& cases() { return cases_; }

private:
    std::filesystem::path path_;
    TProjectCases cases_;
};

void addProject(pybind11::module_& module);

}  // namespace truvex::python
