# An inch three-axis mill: a program of numbered blocks.
set sys_output_file_suffix nc
set kin_output_unit IN
set sys_post_builder_version 7.5.0
set block_number 0
proc block {text} { global block_number; incr block_number 10; ZAD_output_line "N$block_number $text" }
proc ZAD_Start_of_Program {} { ZAD_output_line "%" }
proc ZAD_Start_of_Path {} { global mom_operation_name; block "(OP $mom_operation_name)" }
proc ZAD_Tool_Change {} { global mom_tool_number; block "T$mom_tool_number M06" }
proc ZAD_Rapid_Move {} { block [ZAD_format_block Rapid_Move] }
proc ZAD_Linear_Move {} { block [ZAD_format_block Linear_Move] }
proc ZAD_End_of_Program {} { block M30; ZAD_output_line "%" }
