#pragma once
// application/x-www-form-urlencoded: how sign-in addresses, token requests
// and the browser's return carry their fields.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::cloud {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A space becomes "+"; letters, digits and "*-._" stay; every other byte is
// written as "%XX".
std::string form_encoded(std::string_view text);

// "name=value&name=value" in the fields' order.
std::string form_text(const FormFields& fields);

// The value of a field's first occurrence in a query ("+" is a space,
// percent escapes decoded), or none.
std::optional<std::string> form_value(std::string_view query, std::string_view name);

}  // namespace qb::cloud
