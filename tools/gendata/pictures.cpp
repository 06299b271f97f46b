#include "tools/gendata/gendata.h"

void WritePictures(const std::filesystem::path& /*dataDir*/) {}
