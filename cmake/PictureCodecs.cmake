# libwebp (with its demuxer) and libavif as imported targets: Debian's -dev packages
# natively, scripts/deps.sh's static builds for Windows (where libavif needs dav1d named).
find_path(WEBP_INCLUDE_DIR webp/decode.h REQUIRED)
find_library(WEBP_LIBRARY webp REQUIRED)
find_library(WEBPDEMUX_LIBRARY webpdemux REQUIRED)
add_library(WebP::webp UNKNOWN IMPORTED)
set_target_properties(WebP::webp PROPERTIES IMPORTED_LOCATION ${WEBP_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${WEBP_INCLUDE_DIR})
add_library(WebP::webpdemux UNKNOWN IMPORTED)
set_target_properties(WebP::webpdemux PROPERTIES IMPORTED_LOCATION ${WEBPDEMUX_LIBRARY}
  INTERFACE_LINK_LIBRARIES WebP::webp)
