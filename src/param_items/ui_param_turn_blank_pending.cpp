// Temporary: removed when the boundary dialogs land.
// Until then Edit on the blank boundaries changes nothing and answers Cancel.
struct UI_PARAM_s;
struct RING_header_s;

int UI_PARAM_edit_bnd_dialog(UI_PARAM_s*, RING_header_s*, int, int, const char*, int) { return -4; }
