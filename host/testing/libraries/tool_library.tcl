# The sample tool library's definition: the classes of the library with the
# tool type and subtype each takes (-1: any subtype), and the procedures with
# which the CAM session asks the library. What the session asks with and
# what it reads back are global variables.

tool_class MILLING 1 0
tool_class END_MILL 1 1
tool_class FACE_MILL 1 1 face_milling
tool_class BALL_MILL 1 4
tool_class DRILL 2 -1
tool_class STEP_DRILL 2 3
tool_class TURNING 3 -1
tool_class GROOVING 4 -1
tool_class PARTING 4 -1 parting

# "class" := the class of tools of "cutter_type" and "cutter_subtype": the
# class of exactly that subtype, else the first one taking any subtype.
proc ask_class_by_type {} {
  global cutter_type cutter_subtype
  tool_classes
  set any ""
  foreach row $::tool_class_table {
    lassign $row name type subtype
    if {$type != $cutter_type} continue
    if {$subtype == $cutter_subtype} {
      set ::class $name
      return $name
    }
    if {$subtype == -1 && $any eq ""} { set any $name }
  }
  if {$any eq ""} { error "the library has no class of tools of type $cutter_type, subtype $cutter_subtype" }
  set ::class $any
  return $any
}

# "class_type" and "class_subtype" := the tool type and subtype "class" takes.
proc ask_class_type_and_subtype {} {
  tool_classes
  foreach row $::tool_class_table {
    lassign $row name type subtype
    if {$name ne $::class} continue
    set ::class_type $type
    set ::class_subtype [expr {$subtype < 0 ? 0 : $subtype}]
    return $name
  }
  error "the library has no class $::class"
}

# "class" := the class of the record "libref" ("" for none).
proc ask_class {} {
  set ::class [tool_record_class $::libref]
}

# "num_classes" and "class_names" := the classes of the tool database that
# take "cutter_type" and "cutter_subtype"; a parting class not when
# "tool_preset_cutter" is 1 (preset on both sides).
proc map_class {} {
  global cutter_type cutter_subtype
  set both_sides [expr {[info exists ::tool_preset_cutter] && $::tool_preset_cutter eq "1"}]
  tool_classes
  tool_library_classes
  set in_database {}
  foreach row $::library_classes { lappend in_database [lindex $row 0] }
  set names {}
  foreach row $::tool_class_table {
    lassign $row name type subtype kind
    if {$type != $cutter_type || ($subtype != -1 && $subtype != $cutter_subtype)} continue
    if {$kind eq "parting" && $both_sides} continue
    if {$name in $in_database} { lappend names [list $name] }
  }
  set ::num_classes [llength $names]
  set ::class_names $names
}

# "att_count" and "tmp_aliases" := the columns of "class" that neither
# "tool_values" nor "template_aliases" give a value.
proc ask_missing_aliases {} {
  set known {LIBRF TPREF}
  foreach list {tool_values template_aliases} {
    if {[info exists ::$list]} {
      foreach row [set ::$list] { lappend known [lindex $row 0] }
    }
  }
  tool_class_columns $::class
  set missing {}
  foreach row $::class_columns {
    set column [lindex $row 0]
    if {$column ni $known} { lappend missing [list $column] }
  }
  set ::att_count [llength $missing]
  set ::tmp_aliases $missing
}
