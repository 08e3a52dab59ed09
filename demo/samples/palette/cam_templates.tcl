# event handler of the library class MILL_TEMPLATES
