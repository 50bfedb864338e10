// The macOS Keychain. Compiled only on Apple; the Linux build uses secret_service.cpp.
#ifdef __APPLE__

#include "platform/credentials/credentials.h"

namespace vantrell::platform::credentials {

// The Keychain calls (SecItemAdd/SecItemCopyMatching/SecItemDelete with kSecClassGenericPassword,
// kSecAttrService and kSecAttrAccount) belong here; until they are written the store says so
// rather than keeping secrets anywhere else.
std::shared_ptr<CredentialStore> open_platform_store() {
  return std::make_shared<UnavailableCredentialStore>("the Keychain store is not built yet");
}

}  // namespace vantrell::platform::credentials

#endif  // __APPLE__
