# Kernels that need instruction sets beyond the x86-64 baseline are compiled in files of their
# own with those sets; their callers pick them at run time (src/platform/cpu_features.h, whose
# processor test matches the one here). Other processors build the plain paths only. Included after
# the targets that compile the sources: the fuzz targets compile them once more in fuzz/, whose
# scope needs the same flags.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kernel_scopes ${PROJECT_SOURCE_DIR})
  if(OCULANE_FUZZ)
    list(APPEND kernel_scopes ${PROJECT_SOURCE_DIR}/fuzz)
  endif()
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/modules/blob/labeling_ssse3.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/morphology/object_masks_ssse3.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/threshold/thresholding_ssse3.cpp
    DIRECTORY ${kernel_scopes} PROPERTIES COMPILE_OPTIONS -mssse3)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/modules/blob/filter/distance_fields_sse41.cpp
    DIRECTORY ${kernel_scopes} PROPERTIES COMPILE_OPTIONS -msse4.1)
  set_source_files_properties(
    ${PROJECT_SOURCE_DIR}/src/modules/color/grayscale_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/color/hue_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/color/ycbcr_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/smooth/box_means_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/smooth/convolution_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/smooth/extremes_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/smooth/median_avx2.cpp
    ${PROJECT_SOURCE_DIR}/src/modules/smooth/weighted_sums_avx2.cpp
    DIRECTORY ${kernel_scopes} PROPERTIES COMPILE_OPTIONS -mavx2)
endif()
