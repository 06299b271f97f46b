// xm_extent.h - whether an XM file holds everything its headers announce.
//
// The music library plays a cut-off XM without complaint: the patterns and samples
// past the cut are simply empty, and the show would run in silence. Loading checks
// the file's layout first, so a damaged module ends the show at start-up instead:
//
//   if (!XmFileIsComplete(bytes)) return kMusicNotAModule;   // after the library took it
#pragma once

#include <cstdint>
#include <span>

// True when the song header, every pattern's header and packed data, and every
// instrument's header, sample headers and sample data lie within `bytes`. Files of
// the format's versions before 1.04 are not walked and count as complete.
bool XmFileIsComplete(std::span<const uint8_t> bytes);
