# libwebp (with its demuxer) and dav1d as imported targets: Debian's -dev packages
# natively, scripts/deps.sh's static builds for Windows.
find_path(WEBP_INCLUDE_DIR webp/decode.h REQUIRED)
find_library(WEBP_LIBRARY NAMES webp libwebp REQUIRED)
find_library(WEBPDEMUX_LIBRARY NAMES webpdemux libwebpdemux REQUIRED)
add_library(WebP::webp UNKNOWN IMPORTED)
set_target_properties(WebP::webp PROPERTIES IMPORTED_LOCATION ${WEBP_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${WEBP_INCLUDE_DIR})
add_library(WebP::webpdemux UNKNOWN IMPORTED)
set_target_properties(WebP::webpdemux PROPERTIES IMPORTED_LOCATION ${WEBPDEMUX_LIBRARY}
  INTERFACE_LINK_LIBRARIES WebP::webp)

# dav1d, the AV1 decoder under our AVIF reader: Debian's libdav1d-dev natively, deps.sh's
# static build for Windows.
find_path(DAV1D_INCLUDE_DIR dav1d/dav1d.h REQUIRED)
find_library(DAV1D_LIBRARY dav1d REQUIRED)
add_library(DAV1D::dav1d UNKNOWN IMPORTED)
set_target_properties(DAV1D::dav1d PROPERTIES IMPORTED_LOCATION ${DAV1D_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${DAV1D_INCLUDE_DIR})
