// Prints how long one PIN derivation takes at the production cost, the wait
// a user has at each unlock. The cost is meant to stay near 50 to 100 ms on
// a current desktop processor; raise kPinHashIterations when this machine's
// figure falls well below that.
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "desktop/commands/pin_commands.h"

int main() {
  const unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  unsigned char key[32];
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    const auto start = std::chrono::steady_clock::now();
    PKCS5_PBKDF2_HMAC("123456", 6, salt, sizeof salt, static_cast<int>(velmora::kPinHashIterations), EVP_sha256(),
                      sizeof key, key);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("pbkdf2-sha256, %u iterations: median %.1f ms, min %.1f ms, max %.1f ms\n", velmora::kPinHashIterations,
              ms[ms.size() / 2], ms.front(), ms.back());
  return 0;
}
