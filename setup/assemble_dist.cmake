# Assembles a distribution folder from which corvela-setup installs Corvela.
#   cmake -DSOURCE_DIR=<tree> -DDIST_DIR=<folder> -DSETUP_PROGRAM=<corvela-setup>
#         [-DMAIN_PROGRAM=<corvela>] -P assemble_dist.cmake
# The folder is made anew. The manual's files sit at its top level, where corvela opens them.

foreach(required SOURCE_DIR DIST_DIR SETUP_PROGRAM)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "assemble_dist.cmake needs -D${required}=...")
  endif()
endforeach()

set(data_dir ${SOURCE_DIR}/data)
file(REMOVE_RECURSE ${DIST_DIR})
file(MAKE_DIRECTORY ${DIST_DIR})

file(COPY_FILE ${SETUP_PROGRAM} ${DIST_DIR}/corvela-setup)
if(DEFINED MAIN_PROGRAM AND NOT MAIN_PROGRAM STREQUAL "")
  file(COPY_FILE ${MAIN_PROGRAM} ${DIST_DIR}/corvela)
else()
  message(WARNING "corvela is not built in this tree: ${DIST_DIR} has no corvela")
endif()

foreach(language de uk fr es)
  file(COPY ${data_dir}/corvela.${language} DESTINATION ${DIST_DIR})
endforeach()
file(COPY ${data_dir}/udev/60-corvela.rules DESTINATION ${DIST_DIR})
file(COPY ${data_dir}/Tavik.bmp DESTINATION ${DIST_DIR})

foreach(subfolder Fixtures Stages Images)
  file(MAKE_DIRECTORY ${DIST_DIR}/${subfolder})
  if(IS_DIRECTORY ${data_dir}/${subfolder})
    file(COPY ${data_dir}/${subfolder}/ DESTINATION ${DIST_DIR}/${subfolder})
  endif()
endforeach()

file(GLOB manual_files ${data_dir}/*.htm)
if(manual_files)
  file(COPY ${manual_files} DESTINATION ${DIST_DIR})
endif()
