# Shop documentation: one HTML table row per operation.
set sys_output_file_suffix html
proc ZAD_Start_Part_Documentation {} {
  global mom_operation_count
  if {![info exists mom_operation_count]} { set mom_operation_count 0 }
  ZAD_output_line {<html><head><title>Shop Documentation</title></head><body>}
  ZAD_output_line "<h1>Operations: $mom_operation_count</h1>"
  ZAD_output_line {<table><tr><th>#</th><th>Operation</th><th>Tool</th><th>Events</th></tr>}
}
proc ZAD_Operation_Documentation {} {
  global mom_operation_index mom_operation_name mom_tool_name mom_path_events
  ZAD_output_line "<tr><td>$mom_operation_index</td><td>[ZAD_html_escape $mom_operation_name]</td><td>[ZAD_html_escape $mom_tool_name]</td><td>$mom_path_events</td></tr>"
}
proc ZAD_End_Part_Documentation {} { ZAD_output_line {</table></body></html>} }
