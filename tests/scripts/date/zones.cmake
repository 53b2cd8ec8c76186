# The date scripts print local times, so each runs in a fixed time zone without daylight time.
# The C library and Wine both take the zone from TZ, so the same expected output holds in both
# trees. A script runs one hour east of UTC unless the table below names another zone for it.
# Included by tests/CMakeLists.txt after the script tests are added (test names script/date/...
# and script-gc-stress/date/...).
set(lumox_date_default_zone "XXX-1")
set(lumox_date_zones
    "zone_west_5|XXX+5"          # UTC-5
    "zone_east_5_30|XXX-5:30"    # UTC+5:30
)

file(GLOB lumox_date_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.lxs)
foreach(script ${lumox_date_scripts})
    get_filename_component(name ${script} NAME_WE)
    set(zone ${lumox_date_default_zone})
    foreach(entry ${lumox_date_zones})
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 zone_script)
        if(zone_script STREQUAL name)
            list(GET fields 1 zone)
        endif()
    endforeach()
    foreach(prefix script script-gc-stress)
        if(TEST ${prefix}/date/${name})
            set_tests_properties(${prefix}/date/${name} PROPERTIES ENVIRONMENT "TZ=${zone}")
        endif()
    endforeach()
endforeach()
