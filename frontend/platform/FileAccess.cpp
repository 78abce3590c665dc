/*
 * Answers writability by handing the question to the system layer.
 */
#include "FileAccess.h"

#include "SystemCalls.h"

namespace truvex {

bool IsWritableFile(const std::filesystem::path& file) { return system::IsWritable(file); }

}  // namespace truvex
