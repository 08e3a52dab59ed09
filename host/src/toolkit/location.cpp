/*
 * Asks the driver for a point pick and returns its response; the caller's point is written only
 * when that response is a location, and otherwise keeps its old value.
 */
#include "host/toolkit/location.hpp"

#include "host/context.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/pick.hpp"

void LOC_defaultOptions(LOC_options_s* options) {
  if (options) *options = LOC_options_s{};
}

int LOC_location(const char* name, const LOC_options_s*, LOC_data_s* data) {
  const host::PickReply reply = host::context().driver().pick(host::PickRequest{host::PickKind::Point, name ? name : ""});
  if (reply.response == host::UI_RESP_LOCATION && data)
    for (int k = 0; k < 3; ++k) data->point[k] = reply.value[k];
  return reply.response;
}
