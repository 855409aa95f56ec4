// libheif, opened the first time a HEIF picture is decoded. With the HEVC
// and AV1 decoders it brings (x265, libde265, dav1d, aom) it would cost every
// start of the program a share of its time, for pictures most shows lack.
#pragma once

#include <libheif/heif.h>

// One list drives both the fields of HeifLibrary and the dlsym lookups in open(), so a pointer
// cannot be declared without being resolved. X is applied to each name: X(heif_image_release)
// becomes a field of that name, then a lookup of the string "heif_image_release". A name added
// here must be a function that heif.h declares, and becomes required: an installed library without
// it turns HEIF pictures off altogether.
#define QUILLANE_HEIF_FUNCTIONS(X)                                                                 \
  X(heif_context_alloc)                                                                            \
  X(heif_context_free)                                                                             \
  X(heif_context_set_maximum_image_size_limit)                                                     \
  X(heif_context_read_from_reader)                                                                 \
  X(heif_context_get_primary_image_handle)                                                         \
  X(heif_image_handle_release)                                                                     \
  X(heif_image_handle_get_width)                                                                   \
  X(heif_image_handle_get_height)                                                                  \
  X(heif_image_handle_get_ispe_width)                                                              \
  X(heif_image_handle_get_ispe_height)                                                             \
  X(heif_image_handle_get_luma_bits_per_pixel)                                                     \
  X(heif_image_handle_has_alpha_channel)                                                           \
  X(heif_image_handle_get_number_of_thumbnails)                                                    \
  X(heif_image_handle_get_list_of_thumbnail_IDs)                                                   \
  X(heif_image_handle_get_thumbnail)                                                               \
  X(heif_decoding_options_alloc)                                                                   \
  X(heif_decoding_options_free)                                                                    \
  X(heif_decode_image)                                                                             \
  X(heif_image_release)                                                                            \
  X(heif_image_get_plane_readonly)                                                                 \
  X(heif_image_get_width)                                                                          \
  X(heif_image_get_height)                                                                         \
  X(heif_image_get_bits_per_pixel_range)                                                           \
  X(heif_image_is_premultiplied_alpha)                                                             \
  X(heif_image_handle_get_color_profile_type)                                                      \
  X(heif_image_handle_get_raw_color_profile_size)                                                  \
  X(heif_image_handle_get_raw_color_profile)                                                       \
  X(heif_image_handle_get_nclx_color_profile)                                                      \
  X(heif_nclx_color_profile_free)

// Fields carry the functions' own names, so a call reads as library->heif_context_alloc(). They
// start null, but heiflibrary() hands the table out only when all of them are set, so callers test
// the table's pointer and not each field. The library is not closed after that, which keeps the
// pointers valid.
struct HeifLibrary {
// The type comes from the declaration in heif.h, so a pointer's signature follows the header.
// decltype does not evaluate its operand, so the program needs no link-time reference to the
// function. The :: picks the global function over the field of the same name.
#define QUILLANE_HEIF_FIELD(name)                                                                  \
  decltype(&::name) name = nullptr; // NOLINT(bugprone-macro-parentheses)
  // No semicolon follows, as each expansion ends with its own.
  QUILLANE_HEIF_FUNCTIONS(QUILLANE_HEIF_FIELD)
#undef QUILLANE_HEIF_FIELD
};

// The library's functions, or nullptr when it cannot be opened (said once on
// stderr). Opened once and kept.
const HeifLibrary *heiflibrary();
