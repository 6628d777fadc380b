# Builds the Windows installer tirrel-<version>-windows-x86_64.msi with wixl from
# packaging/tirrel.wxs.in. Run as a script: the Windows build's target tirrel_msi runs it on
# its own programs, and the installer's tests run it again with a higher version.
#   cmake -DVERSION=1.0.0 -DFILES=<folder> -DICON=<file.ico> -DOUTPUT=<file.msi>
#         [-DPUBLISHER=...] [-DWIXL=<wixl>] -P packaging/msi.cmake
# FILES holds what is installed: tirrel.exe, pbrain-tirrel.exe, README.txt and LICENSE.txt.
cmake_minimum_required(VERSION 3.25)

# Tirrel's upgrade code, kept for good (see tirrel.wxs.in).
set(TIRREL_UPGRADE_CODE 6F2D7A3C-1B4E-4C8A-9E51-2A7C0D3B9F14)

foreach(argument VERSION FILES ICON OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "msi.cmake needs -D${argument}=...")
    endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "msi.cmake: the version \"${VERSION}\" is not major.minor.patch")
endif()
foreach(file tirrel.exe pbrain-tirrel.exe README.txt LICENSE.txt)
    if(NOT EXISTS ${FILES}/${file})
        message(FATAL_ERROR "msi.cmake: ${FILES} holds no ${file}")
    endif()
endforeach()
if(NOT EXISTS ${ICON})
    message(FATAL_ERROR "msi.cmake: no icon ${ICON}")
endif()
if(NOT DEFINED PUBLISHER)
    set(PUBLISHER "The Tirrel developers")
endif()
if(NOT DEFINED WIXL)
    find_program(WIXL wixl REQUIRED)
endif()

set(TIRREL_VERSION ${VERSION})
set(TIRREL_PUBLISHER ${PUBLISHER})
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
get_filename_component(output_directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_directory})
# wixl takes the files' paths relative to the folder it runs in: the output's.
get_filename_component(files ${FILES} ABSOLUTE)
get_filename_component(icon ${ICON} ABSOLUTE)
file(RELATIVE_PATH TIRREL_MSI_FILES ${output_directory} ${files})
file(RELATIVE_PATH TIRREL_MSI_ICON ${output_directory} ${icon})
# The same version always has the same product code, whoever builds it: a second build of a
# version is the same product, not one more to install beside it.
string(UUID TIRREL_PRODUCT_CODE NAMESPACE ${TIRREL_UPGRADE_CODE} NAME "Tirrel ${VERSION}"
       TYPE SHA1 UPPER)

get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/tirrel.wxs.in ABSOLUTE)
set(descriptor ${OUTPUT}.wxs)
configure_file(${source} ${descriptor} @ONLY)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${WIXL} --arch x64 --output ${OUTPUT} ${descriptor}
                WORKING_DIRECTORY ${output_directory}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
# wixl warns of what it leaves out but still succeeds: any word from it is a fault here.
if(NOT status EQUAL 0 OR NOT output STREQUAL "" OR NOT EXISTS ${OUTPUT})
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "wixl failed on ${descriptor} (status ${status}):\n${output}")
endif()
