# An inch three-axis mill: a program of numbered blocks.
set sys_output_file_suffix nc
set kin_output_unit IN
set sys_post_builder_version 7.5.0
set block_number 0
proc block {text} { global block_number; incr block_number 10; ZAD_output_line "N$block_number $text" }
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
proc ZAD_Start_of_Program {} { ZAD_output_line "%" }
proc ZAD_Safe_Start_IN {} { block [ZAD_format_block Safe_Start_IN] }
proc ZAD_Safe_Start_MM {} { block [ZAD_format_block Safe_Start_MM] }
proc ZAD_Start_of_Path {} { global mom_operation_name; block "(OP $mom_operation_name)" }
proc ZAD_Tool_Change {} { global mom_tool_number; block "T$mom_tool_number M06" }
proc ZAD_Spindle_On {} {
  global mom_spindle_direction
  if {$mom_spindle_direction eq "CLW"} { set m M03 } else { set m M04 }
  block "[ZAD_format_block Spindle_Words] $m"
}
proc ZAD_Spindle_Off {} { block M05 }
proc ZAD_Coolant_On {} {
  global mom_coolant_mode
  if {$mom_coolant_mode eq "MIST"} { block M07 } else { block M08 }
}
proc ZAD_Coolant_Off {} { block M09 }
proc ZAD_Feed_Change {} { block "[feed_mode][ZAD_format_block Feed_Change]" }
proc ZAD_Rapid_Move {} { block [ZAD_format_block Rapid_Move] }
proc ZAD_Linear_Move {} { block [ZAD_format_block Linear_Move] }
proc ZAD_Circular_Move {} {
  global mom_arc_direction
  if {$mom_arc_direction eq "CLW"} { set g G02 } else { set g G03 }
  block "$g [ZAD_format_block Arc_Words]"
}
proc ZAD_Cycle_Drill {} { block "[feed_mode][ZAD_format_block Cycle_Drill]" }
proc ZAD_Cycle_Deep {} { block "[feed_mode][ZAD_format_block Cycle_Deep]" }
proc ZAD_Cycle_Off {} { block G80 }
proc ZAD_End_of_Program {} { block M30; ZAD_output_line "%" }
