// Error codes the object model raises (host::Error).
#pragma once

// An attribute asked of an object whose class does not have it, not
// registered, or read or written as another kind than its own (a text of
// the host's string class, kind 16, through GetString, say).
constexpr int OM_kAttributeError = 1520003;
