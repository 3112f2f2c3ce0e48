# Fails unless ansible-playbook accepts the fleet's playbook at PLAYBOOK, as
# a package installs it; without ANSIBLE_PLAYBOOK, says that it is left
# unchecked. Ansible's own files go beside the playbook's package, not to
# the user's home.
function(require_playbook_accepted ansible_playbook playbook)
  if(NOT EXISTS ${playbook})
    message(FATAL_ERROR "the package holds no ${playbook}")
  endif()
  if(NOT ansible_playbook)
    message(STATUS "ansible-playbook not found: the playbook's syntax is not "
      "checked")
    return()
  endif()
  set(home ${OUTPUT_DIR}/ansible)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ANSIBLE_HOME=${home}
      ANSIBLE_LOCAL_TEMP=${home}/tmp ANSIBLE_CONFIG=${home}/none.cfg
      ${ansible_playbook} --syntax-check -i localhost, ${playbook}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ansible-playbook refuses ${playbook}:\n${output}")
  endif()
endfunction()
