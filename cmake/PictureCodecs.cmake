# libwebp (with its demuxer) and libavif as imported targets: Debian's -dev packages
# natively, scripts/deps.sh's static builds for Windows (where libavif needs dav1d named).
find_path(WEBP_INCLUDE_DIR webp/decode.h REQUIRED)
find_library(WEBP_LIBRARY NAMES webp libwebp REQUIRED)
find_library(WEBPDEMUX_LIBRARY NAMES webpdemux libwebpdemux REQUIRED)
add_library(WebP::webp UNKNOWN IMPORTED)
set_target_properties(WebP::webp PROPERTIES IMPORTED_LOCATION ${WEBP_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${WEBP_INCLUDE_DIR})
add_library(WebP::webpdemux UNKNOWN IMPORTED)
set_target_properties(WebP::webpdemux PROPERTIES IMPORTED_LOCATION ${WEBPDEMUX_LIBRARY}
  INTERFACE_LINK_LIBRARIES WebP::webp)

# libavif: required natively; for Windows only when deps.sh could build it (the archive may
# lack its source), else AVIF pictures go to the system's codecs.
find_path(AVIF_INCLUDE_DIR avif/avif.h)
find_library(AVIF_LIBRARY avif)
if(AVIF_INCLUDE_DIR AND AVIF_LIBRARY)
  add_library(AVIF::avif UNKNOWN IMPORTED)
  set_target_properties(AVIF::avif PROPERTIES IMPORTED_LOCATION ${AVIF_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${AVIF_INCLUDE_DIR})
  if(WIN32)
    find_library(DAV1D_LIBRARY dav1d REQUIRED)
    set_property(TARGET AVIF::avif PROPERTY INTERFACE_LINK_LIBRARIES ${DAV1D_LIBRARY})
  endif()
  set(TAPISTRO_HAVE_LIBAVIF ON)
elseif(WIN32)
  message(STATUS "libavif not built (scripts/deps.sh): AVIF pictures are read by the system's codecs")
  set(TAPISTRO_HAVE_LIBAVIF OFF)
else()
  message(FATAL_ERROR "libavif not found: install libavif-dev (scripts/setup.sh)")
endif()
