#pragma once

#include <nlohmann/json.hpp>

#include <string>

// What the bridge tells an MCP client about Tessary, from fixed data.
namespace Catalogue {

// The eight tools in their fixed order, each with its name, description, input schema and
// annotations.
const nlohmann::json &tools();
// The usage text sent with the answer to initialize.
const std::string &instructions();

} // namespace Catalogue
