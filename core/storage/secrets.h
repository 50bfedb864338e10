#pragma once
// Secrets of stored records (passwords, passphrases, API secrets, tokens) live in the
// platform credential store; the file keeps empty text in their fields.
//
//   // before a save, on the copy being written:
//   if (auto r = stash_secret(store, "vantrell.proxy", name, copy.password); !r) return r;
//   // after a load:
//   fill_secret(store, "vantrell.proxy", name, value.password);
#include <expected>
#include <string>
#include <string_view>

#include "core/storage/error.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage {

// Moves `field` into the credential store under (service, account) and empties it; an empty
// field deletes the item. A failure of the credential store is returned (the save must end
// before its file is touched) and leaves `field` as it was.
std::expected<void, StoreError> stash_secret(platform::credentials::CredentialStore& store,
                                             std::string_view service, std::string_view account,
                                             std::string& field);

// Deletes the item (a record that no longer holds the secret).
std::expected<void, StoreError> forget_secret(platform::credentials::CredentialStore& store,
                                              std::string_view service, std::string_view account);

// Fills an empty `field` from the credential store. A non-empty field (a file written before
// secrets moved out) is kept; no item, or a failing store, leaves it empty. Returns the
// store's failure, for a caller that wants to report it.
std::expected<void, StoreError> fill_secret(platform::credentials::CredentialStore& store,
                                            std::string_view service, std::string_view account,
                                            std::string& field);

}  // namespace vantrell::core::storage
