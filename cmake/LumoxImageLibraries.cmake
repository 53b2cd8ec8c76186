# The image libraries as lumox::png, lumox::jpeg and lumox::tiff: Debian's -dev packages in the
# native and fuzz trees; in the win32 tree static MinGW builds of the distribution's own sources
# (the same versions and patches), fetched by scripts/fetch-image-sources.sh into
# build/third-party and built here once per tree.
include_guard(GLOBAL)

if(NOT LUMOX_WIN32)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(TIFF REQUIRED)
    add_library(lumox::png INTERFACE IMPORTED GLOBAL)
    target_link_libraries(lumox::png INTERFACE PNG::PNG)
    add_library(lumox::jpeg INTERFACE IMPORTED GLOBAL)
    target_link_libraries(lumox::jpeg INTERFACE JPEG::JPEG)
    add_library(lumox::tiff INTERFACE IMPORTED GLOBAL)
    target_link_libraries(lumox::tiff INTERFACE TIFF::TIFF)
    return()
endif()

include(ExternalProject)
get_filename_component(lumox_default_third_party "${CMAKE_BINARY_DIR}/../third-party" ABSOLUTE)
set(LUMOX_THIRD_PARTY_DIR "${lumox_default_third_party}" CACHE PATH
    "Folder with the fetched image library sources (scripts/fetch-image-sources.sh)")
foreach(source libpng libjpeg-turbo libtiff)
    if(NOT EXISTS "${LUMOX_THIRD_PARTY_DIR}/${source}/CMakeLists.txt")
        message(FATAL_ERROR "${source} sources missing in ${LUMOX_THIRD_PARTY_DIR}: "
                            "run scripts/fetch-image-sources.sh ${LUMOX_THIRD_PARTY_DIR}")
    endif()
endforeach()

set(lumox_image_prefix "${CMAKE_BINARY_DIR}/third-party")
set(lumox_image_include "${lumox_image_prefix}/include")
set(lumox_image_lib "${lumox_image_prefix}/lib")
file(MAKE_DIRECTORY "${lumox_image_include}")
# Without the static path CMake picks libz.dll.a and the programs would import zlib1.dll.
set(lumox_image_zlib "${LUMOX_ZLIB_STATIC}")
set(lumox_image_common
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${lumox_image_prefix}
    -DCMAKE_INSTALL_LIBDIR=${lumox_image_lib}
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
    -DZLIB_LIBRARY=${lumox_image_zlib}
    -DZLIB_INCLUDE_DIR=${LUMOX_ZLIB_INCLUDE})

ExternalProject_Add(lumox_libjpeg_build
    SOURCE_DIR ${LUMOX_THIRD_PARTY_DIR}/libjpeg-turbo
    CMAKE_ARGS ${lumox_image_common} -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=1
    BUILD_BYPRODUCTS ${lumox_image_lib}/libjpeg.a)
ExternalProject_Add(lumox_libpng_build
    SOURCE_DIR ${LUMOX_THIRD_PARTY_DIR}/libpng
    CMAKE_ARGS ${lumox_image_common} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    BUILD_BYPRODUCTS ${lumox_image_lib}/libpng16.a)
ExternalProject_Add(lumox_libtiff_build
    SOURCE_DIR ${LUMOX_THIRD_PARTY_DIR}/libtiff
    DEPENDS lumox_libjpeg_build
    CMAKE_ARGS ${lumox_image_common} -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF
        -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Djbig=OFF
        -Dlerc=OFF -Dlibdeflate=OFF
        -DJPEG_INCLUDE_DIR=${lumox_image_include} -DJPEG_LIBRARY=${lumox_image_lib}/libjpeg.a
    BUILD_BYPRODUCTS ${lumox_image_lib}/libtiff.a)

function(lumox_image_library name build file)
    add_library(lumox::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(lumox::${name} PROPERTIES
        IMPORTED_LOCATION ${lumox_image_lib}/${file}
        INTERFACE_INCLUDE_DIRECTORIES ${lumox_image_include})
    add_dependencies(lumox::${name} ${build})
endfunction()
lumox_image_library(jpeg lumox_libjpeg_build libjpeg.a)
lumox_image_library(png lumox_libpng_build libpng16.a)
lumox_image_library(tiff lumox_libtiff_build libtiff.a)
set_property(TARGET lumox::png APPEND PROPERTY INTERFACE_LINK_LIBRARIES lumox::zlib)
set_property(TARGET lumox::tiff APPEND PROPERTY INTERFACE_LINK_LIBRARIES lumox::jpeg lumox::zlib)
