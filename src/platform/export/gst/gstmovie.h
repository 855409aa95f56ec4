// Movies for the export: their length and size, and their pictures decoded
// as the export goes.
#pragma once

#include "platform/export/gst/gstmodule.h"

std::optional<MovieInfo> gstprobemovie(const std::string &nativepath);
std::unique_ptr<MoviePictures> gstmakemovie();
