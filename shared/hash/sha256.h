// SHA-256 (FIPS 180-4), for the plan that names each scanned file with its digest.
//
// Two ways of computing the same compression function: the plain one in portable C++, and
// one over the processor's SHA instructions (x86 SHA extensions), taken when the
// processor has them. Both give the same digests; tests run both.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shared::hash {

enum class Sha256Engine {
  Best,           // the SHA instructions when the processor has them, else Plain
  Plain,          // portable C++
  ShaExtensions,  // the x86 SHA instructions; only where ShaExtensionsAvailable()
};

// True when this processor (and this build) can run Sha256Engine::ShaExtensions.
bool ShaExtensionsAvailable();

class Sha256 {
 public:
  Sha256();
  // Sha256Engine::ShaExtensions falls back to Plain where it is not available.
  explicit Sha256(Sha256Engine engine);
  void Update(std::string_view bytes);
  // The digest of everything given so far; the object must not be updated afterwards.
  std::array<std::uint8_t, 32> Finish();

 private:
  // Runs the compression over `blocks` consecutive 64-byte blocks.
  void Compress(const std::uint8_t* data, std::size_t blocks);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
  bool useExtensions_ = false;
};

// A digest in lower-case hexadecimal (64 characters).
std::string HexOf(const std::array<std::uint8_t, 32>& digest);

// The digest of `bytes` in lower-case hexadecimal (64 characters).
std::string Sha256Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes, Sha256Engine engine);

// The digest written as 64 hexadecimal digits (either case); std::nullopt for any other
// text.
std::optional<std::array<std::uint8_t, 32>> DigestOfHex(std::string_view hex);

}  // namespace shared::hash
