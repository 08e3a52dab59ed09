// Inside the palette: adding one template part's entry to a palette
// document whose root is the palette (the content builder does it for each
// part of the class); all entries are numbered again first.
#pragma once

#include <string>

#include "host/xml/xml.hpp"

void UI_CAM_pal__add_entry(host::xml::Document* document, const std::string& name,
                           const std::string& library_reference, const std::string& file,
                           const std::string& type_template);
