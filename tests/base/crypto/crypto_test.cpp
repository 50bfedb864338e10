#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/crypto/ed25519.h"
#include "base/crypto/encoding.h"
#include "base/crypto/hash.h"
#include "base/crypto/random.h"
#include "base/crypto/secp256k1.h"
#include "base/crypto/uuid.h"

namespace {

using namespace vantrell;

Bytes unhex(std::string_view s) {
  return hex_decode(s).value();
}

TEST(CryptoDigest, ShaVectors) {
  struct Case {
    std::string input;
    std::string_view sha256, sha512;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877"
       "ee"
       "c2f63b931bd47417a81a538327af927da3e"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3f"
       "eebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea577"
       "89"
       "ca031ad85c7a71dd70354ec631238ca3445"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex_encode(sha256(c.input)), c.sha256) << c.input;
    EXPECT_EQ(hex_encode(sha512(c.input)), c.sha512) << c.input;
  }
}

TEST(CryptoDigest, HmacRfc4231) {
  struct Case {
    Bytes key;
    std::string data;
    std::string_view h256, h384, h512;
  };
  const Case cases[] = {
      {Bytes(20, 0x0b), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
       "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2f"
       "a9cb6",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea"
       "3f4e4be9d914eeb61f1702e696c203a126854"},
      {Bytes{'J', 'e', 'f', 'e'}, "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
       "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab"
       "21649",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f"
       "0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      // A key longer than the block is hashed first.
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
       "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f"
       "44952",
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6"
       "a1e5295e64f73f63f0aec8b915a985d786598"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex_encode(hmac_sha256(c.key, c.data)), c.h256) << c.data;
    EXPECT_EQ(hex_encode(hmac_sha384(c.key, c.data)), c.h384) << c.data;
    EXPECT_EQ(hex_encode(hmac_sha512(c.key, c.data)), c.h512) << c.data;
  }
  // An empty key and empty data are valid inputs.
  EXPECT_EQ(hex_encode(hmac_sha256("", "")),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(CryptoDigest, Keccak256) {
  EXPECT_EQ(hex_encode(keccak256("")),
            "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
  EXPECT_EQ(hex_encode(keccak256("abc")),
            "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
}

TEST(CryptoHex, EncodeAndDecode) {
  Bytes data{0x00, 0x1f, 0xab, 0xff};
  EXPECT_EQ(hex_encode(data), "001fabff");
  EXPECT_EQ(hex_encode_upper(data), "001FABFF");
  EXPECT_EQ(hex_decode("001FabfF").value(), data);
  EXPECT_EQ(hex_decode("").value(), Bytes{});

  struct Bad {
    std::string_view input;
    std::string_view text;
    std::string_view debug;
  };
  const Bad bad[] = {
      {"0g", "Invalid character 'g' at position 1", "InvalidHexCharacter { c: 'g', index: 1 }"},
      {"abc", "Odd number of digits", "OddLength"},
      {"0 1", "Invalid character ' ' at position 1", "InvalidHexCharacter { c: ' ', index: 1 }"},
  };
  for (const auto& b : bad) {
    auto r = hex_decode(b.input);
    ASSERT_FALSE(r) << b.input;
    EXPECT_EQ(r.error().to_string(), b.text);
    EXPECT_EQ(r.error().debug(), b.debug);
  }
  EXPECT_EQ((hex_decode_array<2>("0102").value()), (std::array<std::uint8_t, 2>{1, 2}));
  EXPECT_EQ(hex_decode_array<2>("01").error().to_string(), "Invalid string length");
}

TEST(CryptoBase64, Rfc4648VectorsInEveryVariant) {
  struct Case {
    std::string_view data, standard, nopad;
  };
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(c.data, Base64::Standard), c.standard);
    EXPECT_EQ(base64_encode(c.data, Base64::StandardNoPad), c.nopad);
    Bytes want(c.data.begin(), c.data.end());
    EXPECT_EQ(base64_decode(c.standard, Base64::Standard).value(), want);
    EXPECT_EQ(base64_decode(c.nopad, Base64::UrlSafeNoPad).value(), want);
  }
  Bytes raw{0xfb, 0xff, 0xbf};
  EXPECT_EQ(base64_encode(raw, Base64::Standard), "+/+/");
  EXPECT_EQ(base64_encode(raw, Base64::UrlSafe), "-_-_");
  EXPECT_EQ(base64_decode("-_-_", Base64::UrlSafe).value(), raw);
}

TEST(CryptoBase64, RefusesMalformedInput) {
  struct Bad {
    std::string_view input;
    Base64 variant;
    std::string_view text;
  };
  const Bad bad[] = {
      {"Zm9v!", Base64::Standard, "Invalid symbol 33, offset 4."},
      {"-_-_", Base64::Standard, "Invalid symbol 45, offset 0."},
      {"+/+/", Base64::UrlSafe, "Invalid symbol 43, offset 0."},
      {"Zg=a", Base64::Standard, "Invalid symbol 97, offset 3."},
      {"Zm9vY", Base64::StandardNoPad, "Encoded text cannot have a 6-bit remainder."},
      {"Zg", Base64::Standard, "Invalid padding"},
      {"Zg=", Base64::Standard, "Invalid padding"},
      {"Zg===", Base64::Standard, "Invalid padding"},
      {"Zg==", Base64::StandardNoPad, "Invalid padding"},
      {"Zh==", Base64::Standard, "Invalid last symbol 104, offset 1."},
  };
  for (const auto& b : bad) {
    auto r = base64_decode(b.input, b.variant);
    ASSERT_FALSE(r) << b.input;
    EXPECT_EQ(r.error().to_string(), b.text) << b.input;
  }
  EXPECT_EQ(base64_decode("Zm9v!").error().debug(), "InvalidByte(4, 33)");
}

TEST(CryptoEd25519, Rfc8032Vectors) {
  struct Case {
    std::string_view secret, public_key, message, signature;
  };
  const Case cases[] = {
      {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
       "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
       "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf"
       "9b46bd25bf5f0595bbe24655141438e7a100b"},
      {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
       "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
       "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f"
       "11d8c387b2eaeb4302aeeb00d291612bb0c00"},
      {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
       "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
       "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984"
       "dc6594a7c15e9716ed28dc027beceea1ec40a"},
  };
  for (const auto& c : cases) {
    Bytes secret = unhex(c.secret), message = unhex(c.message), pub = unhex(c.public_key);
    EXPECT_EQ(hex_encode(ed25519_public_key(secret).value()), c.public_key);
    auto sig = ed25519_sign(secret, message).value();
    EXPECT_EQ(hex_encode(sig), c.signature);
    EXPECT_TRUE(ed25519_verify(pub, message, sig));
    // A flipped bit in the message or the signature fails.
    Bytes other = message;
    other.push_back(0);
    EXPECT_FALSE(ed25519_verify(pub, other, sig));
    sig[10] ^= 1;
    EXPECT_FALSE(ed25519_verify(pub, message, sig));
  }
  EXPECT_FALSE(ed25519_sign(Bytes(31, 1), "m"));
  EXPECT_FALSE(ed25519_verify(Bytes(31, 1), "m", Bytes(64, 0)));
  EXPECT_FALSE(ed25519_verify(Bytes(32, 1), "m", Bytes(63, 0)));
}

TEST(CryptoSecp256k1, KeysSignaturesAndRecovery) {
  Bytes one(32, 0);
  one[31] = 1;
  EXPECT_EQ(hex_encode(secp256k1_public_key_compressed(one).value()),
            "0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");

  // A well-known wallet key: its address is the last 20 bytes of keccak256(X || Y).
  Bytes key = unhex("4c0883a69102937d6231471b5dbb6204fe5129617082792ae468d01a3f362318");
  auto pub = secp256k1_public_key(key).value();
  EXPECT_EQ(pub[0], 0x04);
  auto h = keccak256(std::span<const std::uint8_t>(pub).subspan(1));
  EXPECT_EQ(hex_encode(std::span<const std::uint8_t>(h).subspan(12)),
            "2c7536e3605d9c16a7a3d7b1898e529396a65c23");

  // Its signature of a personal message "Some data".
  auto digest =
      keccak256(std::string("\x19"
                            "Ethereum Signed Message:\n9Some data"));
  EXPECT_EQ(hex_encode(digest), "1da44b586eb0729ff70a73c326926f6ed5a25f5b056e7f47fbc6e58d86871655");
  auto sig = secp256k1_sign_recoverable(key, digest).value();
  EXPECT_EQ(hex_encode(sig.r), "b91467e570a6466aa9e9876cbcd013baba02900b8979d43fe208a4a4f339f5fd");
  EXPECT_EQ(hex_encode(sig.s), "6007e74cd82e037b800186422fc2da167c747ef045e5d18a5f5d4300f8e1a029");
  EXPECT_EQ(sig.to_rsv(27)[64], 0x1c);
  EXPECT_EQ(secp256k1_recover(digest, sig).value(), pub);

  EXPECT_FALSE(secp256k1_sign_recoverable(Bytes(32, 0), digest));  // zero is not a key
  EXPECT_FALSE(secp256k1_sign_recoverable(key, Bytes(31, 0)));
  RecoverableSignature bad = sig;
  bad.recovery_id = 4;
  EXPECT_FALSE(secp256k1_recover(digest, bad));
}

TEST(CryptoRandom, FillsFromTheOs) {
  std::array<std::uint8_t, 64> a{}, b{};
  random_bytes(a);
  random_bytes(b);
  EXPECT_NE(a, b);
  EXPECT_NE(random_u64(), random_u64());
}

TEST(CryptoUuid, V4TextAndParse) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    Uuid u = Uuid::new_v4();
    std::string text = u.to_string();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string_view("89ab").find(text[19]), std::string_view::npos) << text;
    EXPECT_EQ(u.version(), 4);
    EXPECT_EQ(Uuid::parse(text).value(), u);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);

  const std::string_view hyphenated = "67e55044-10b1-426f-9247-bb680e5fe0c8";
  const std::string_view forms[] = {
      hyphenated,
      "67E55044-10B1-426F-9247-BB680E5FE0C8",
      "67e5504410b1426f9247bb680e5fe0c8",
      "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
      "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
  };
  for (auto f : forms) {
    auto u = Uuid::parse(f);
    ASSERT_TRUE(u) << f;
    EXPECT_EQ(u->to_string(), hyphenated);
  }
  EXPECT_EQ(Uuid::parse(hyphenated)->to_simple(), "67e5504410b1426f9247bb680e5fe0c8");
  EXPECT_EQ(debug_text(*Uuid::parse(hyphenated)), hyphenated);
  EXPECT_TRUE(Uuid{}.is_nil());
  EXPECT_EQ(Uuid{}.to_string(), "00000000-0000-0000-0000-000000000000");
}

TEST(CryptoUuid, ParseErrors) {
  struct Bad {
    std::string_view input, text;
  };
  const Bad bad[] = {
      {"67e5504410b1426f9247bb680e5fe0c",
       "invalid length: expected length 32 for simple format, found 31"},
      {"67e55044-10b1-426f-9247", "invalid group count: expected 5, found 4"},
      {"67e55044-10b14-26f-9247-bb680e5fe0c8",
       "invalid group length in group 1: expected 4, found 5"},
      {"67e55044-10b1-426f-9247-bb680e5fe0c",
       "invalid group length in group 4: expected 12, found 11"},
      {"67e5504x-10b1-426f-9247-bb680e5fe0c8",
       "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], "
       "found `x` at 8"},
      {"{67e5504x-10b1-426f-9247-bb680e5fe0c8}",
       "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], "
       "found `x` at 9"},
      {"", "invalid length: expected length 32 for simple format, found 0"},
      {"\xff", "non-UTF8 input"},
  };
  for (const auto& b : bad) {
    auto r = Uuid::parse(b.input);
    ASSERT_FALSE(r) << b.input;
    EXPECT_EQ(r.error().to_string(), b.text) << b.input;
  }
  EXPECT_EQ(debug_text(Uuid::parse("abc").error()), "Error(SimpleLength { len: 3 })");
}

}  // namespace
