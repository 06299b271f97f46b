#include "tools/gendata/gendata.h"

void WriteMusic(const std::filesystem::path& /*dataDir*/) {}
