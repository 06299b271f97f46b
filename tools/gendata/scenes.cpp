#include "tools/gendata/gendata.h"

void WriteScenes(const std::filesystem::path& /*dataDir*/) {}
