# A metric three-axis mill.
set sys_output_file_suffix ptp
set kin_output_unit MM
set sys_post_builder_version 8.0.0
# The feed mode in force: the start block sets G94 (per minute); feeds per
# revolution need G95 first.
set feed_mode_out G94
proc feed_mode {} {
  global mom_feed_mode feed_mode_out
  if {$mom_feed_mode eq "PER_REV"} { set g G95 } else { set g G94 }
  if {$g eq $feed_mode_out} { return "" }
  set feed_mode_out $g
  return "$g "
}
proc ZAD_Start_of_Program {} { ZAD_output_line "%"; ZAD_output_line "O0001 (DEMO)" }
proc ZAD_Start_of_Path {} {
  global mom_operation_name mom_tool_name
  ZAD_output_line "(OPERATION $mom_operation_name TOOL $mom_tool_name)"
}
proc ZAD_User_Event {} { global mom_event_name; ZAD_output_line "(EVENT $mom_event_name)" }
proc ZAD_Tool_Change {} { global mom_tool_number; ZAD_output_line "T$mom_tool_number M06" }
proc ZAD_Spindle_On {} {
  global mom_spindle_direction
  if {$mom_spindle_direction eq "CLW"} { set m M03 } else { set m M04 }
  ZAD_output_line "[ZAD_format_block Spindle_Words] $m"
}
proc ZAD_Coolant_On {} {
  global mom_coolant_mode
  if {$mom_coolant_mode eq "MIST"} { ZAD_output_line "M07" } else { ZAD_output_line "M08" }
}
proc ZAD_Circular_Move {} {
  global mom_arc_direction
  if {$mom_arc_direction eq "CLW"} { set g G02 } else { set g G03 }
  ZAD_output_line "$g [ZAD_format_block Arc_Words]"
}
proc ZAD_Feed_Change {} { ZAD_output_line "[feed_mode][ZAD_format_block Feed_Change]" }
proc ZAD_Cycle_Drill {} { ZAD_output_line "[feed_mode][ZAD_format_block Cycle_Drill]" }
proc ZAD_Cycle_Deep {} { ZAD_output_line "[feed_mode][ZAD_format_block Cycle_Deep]" }
proc ZAD_End_of_Program {} { ZAD_output_line "M30"; ZAD_output_line "%" }
