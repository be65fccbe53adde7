# Attacks on a game folder, driven by shell scripts against the author tool:
# FIFOs, kill -9 during writes, a full disk, a read-only folder. Each script
# bounds its own runs; 77 means it cannot run here (no mount permitted).
file(GLOB ATTACK_SCRIPTS CONFIGURE_DEPENDS tests/attacks/*.sh)
list(FILTER ATTACK_SCRIPTS EXCLUDE REGEX ".*/common\\.sh$")
foreach(script ${ATTACK_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME attacks.${name} COMMAND bash ${script})
  set_tests_properties(attacks.${name} PROPERTIES
    TIMEOUT 180
    LABELS attacks
    SKIP_RETURN_CODE 77
    ENVIRONMENT "VT_AUTHOR=$<TARGET_FILE:vantorel-author>;VT_DIST=${DIST_DIR}")
endforeach()
