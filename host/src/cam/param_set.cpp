#include "host/cam/param_set.hpp"

#include <map>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {

struct ParamSetState {
  std::map<int, PARAM_att_info_s> described;
  std::map<int, int> failures;  // index -> error code
  std::map<ZQS::Tag, std::vector<ZQS::PARAM_item>> sets;
  std::map<ZQS::Tag, std::vector<int>> required;
};

ParamSetState& state() { return host::context().slot<ParamSetState>(); }

}  // namespace

void PARAM_ask_att_by_index(int index, PARAM_att_info_s* info) {
  ParamSetState& s = state();
  if (auto failure = s.failures.find(index); failure != s.failures.end())
    throw host::Error(failure->second, "parameter " + std::to_string(index) + " cannot be described");
  auto found = s.described.find(index);
  if (found == s.described.end())
    throw host::Error(PARAM_kUndefinedParameter, "undefined parameter " + std::to_string(index));
  if (info) *info = found->second;
}

const std::vector<ZQS::PARAM_item>* PARAM_ask_param_set(const ZQS::PARAM* param) {
  if (!param) return nullptr;
  ParamSetState& s = state();
  auto found = s.sets.find(param->GetTag());
  return found == s.sets.end() ? nullptr : &found->second;
}

std::vector<int> PARAM_ask_required_list(const ZQS::PARAM* param) {
  if (!param) return {};
  ParamSetState& s = state();
  auto found = s.required.find(param->GetTag());
  return found == s.required.end() ? std::vector<int>{} : found->second;
}

namespace host {

void define_parameter(int index, std::string name, int type, int gen_level) {
  state().described[index] = PARAM_att_info_s{std::move(name), type, gen_level};
}

void fail_parameter_description(int index, int code) {
  if (code == 0)
    state().failures.erase(index);
  else
    state().failures[index] = code;
}

void set_param_set(const ZQS::PARAM* param, std::vector<ZQS::PARAM_item> items) {
  if (param) state().sets[param->GetTag()] = std::move(items);
}

void set_required_list(const ZQS::PARAM* param, std::vector<int> indices) {
  if (param) state().required[param->GetTag()] = std::move(indices);
}

}  // namespace host
