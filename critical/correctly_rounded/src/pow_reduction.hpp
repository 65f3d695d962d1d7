/*
 * Helpers on a double's bits, two reduction tables and the split constants for ln 2 and ln(2)/64,
 * all inline or constexpr with no mutable shared state. reduce_for_log calls split_exponent, moves
 * m into [sqrt(1/2), sqrt(2)), picks a log_table entry from 128 m and returns e, the entry and z,
 * which the caller recombines as e ln 2 - ln r + log1p(z). On the exponential side the caller
 * takes k = nearest_integer(Y 64/ln 2), subtracts k times the parts of ln(2)/64, looks up
 * exp_table at k mod 64 and scales by power_of_two((k - j)/64). quick_pow is only declared here.
 */
#pragma once
// The argument reductions that the power function's two double-double
// evaluations share (cr_pow.cpp and cr_pow_quick.cpp): the exponent and
// rounding helpers on a double's bits, ln a reduced by a table of
// logarithms, e^x reduced by a table of powers of two with ln 2 in parts;
// and the quicker of the two evaluations.

#include "correctly_rounded/double_double.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace critical::detail {

// 2^n for -1022 <= n <= 1023, from its bits.
inline double power_of_two(int n)
{
    // The biased exponent n + 1023 goes to bits 52 to 62 over a zero significand; for example n =
    // -1 gives field 1022, the bits of 0.5. quick_pow calls it only after bounding Y to [-620,
    // 709.7], which keeps n between -895 and 1023.
    const std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
    double value = 0;
    // memcpy reinterprets the bits without reading the double through an integer pointer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// a = m 2^e with m in [1/2, 1) for finite a > 0, from the bits of a normal
// number (as std::frexp, which the subnormal numbers still use).
inline double split_exponent(double a, int& e)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    // The shift by 52 leaves the sign bit above the 11-bit exponent field; for a > 0 the sign is
    // 0, so field is just the biased exponent.
    const auto field = static_cast<int>(bits >> 52);
    // A zero field means a subnormal, whose significand has no implicit leading 1, so the bit
    // rewrite below would give the wrong m; frexp normalises it.
    if (field == 0) {
        return std::frexp(a, &e);
    }
    // A number in [1, 2) has biased exponent 1023 and m sits one binade lower, hence 1022: a = 1
    // gives e = 1, m = 0.5; a = 3 gives e = 2, m = 0.75.
    e = field - 1022;
    // Keeps the 52 fraction bits and sets sign 0 and biased exponent 1022, which puts m in [1/2,
    // 1).
    bits = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1022} << 52);
    double m = 0;
    std::memcpy(&m, &bits, sizeof m);
    return m;
}

// The integer nearest to x (ties to even) for |x| < 2^51: adding and
// subtracting 1.5 2^52 rounds away the fraction in round-to-nearest.
inline double nearest_integer(double x)
{
    // For |x| < 2^51, x + shifter lies in [2^52, 2^53), where doubles are spaced by 1, so the sum
    // is rounded to an integer. For example x = 2.5 makes the sum a tie that goes to the even
    // integer, leaving 2. This relies on round-to-nearest and on the sum being neither kept in
    // wider precision nor simplified away.
    constexpr double shifter = 0x1.8p52;
    return (x + shifter) - shifter;
}

// For i = 90..182: r_i = 128/i rounded to 24 bits and -ln(r_i) rounded to a
// double-double (relative error below 2^-106), from ../tables.py.
struct log_entry {
    // Multiplies m in reduce_for_log so that m r lies close to 1.
    double r;
    // -ln r as hi + lo. quick_log adds hi to e LN2_HI by an exact TwoSum and folds lo into its low
    // part.
    double minus_log_hi;
    double minus_log_lo;
};
// Subtracted from i = round(128 m) to index log_table.
inline constexpr int log_table_first = 90;
// Entry i - 90 belongs to i, and with m in [sqrt(1/2), sqrt(2)) only i from 91 to 181 are picked.
// The entry for i = 128 is r = 1 with a zero logarithm, so for an m that rounds to it, z is m - 1
// exactly and the table adds nothing.
inline constexpr log_entry log_table[93] = {
    {0x1.6c16c20000000p+0, -0x1.68ac8589c6a0fp-2, 0x1.6cd89da30aa26p-57},
    {0x1.6816820000000p+0, -0x1.5d5bdfa595f2ap-2, 0x1.6a087123dc617p-59},
    {0x1.642c860000000p+0, -0x1.522ae1b38a3d5p-2, 0x1.47bf4b01a8a1cp-56},
    {0x1.6058160000000p+0, -0x1.4718dc171c41bp-2, -0x1.0fb4c14b01999p-60},
    {0x1.5c98820000000p+0, -0x1.3c2525533317bp-2, 0x1.4ad28b1bfe46dp-56},
    {0x1.58ed240000000p+0, -0x1.314f20fd35cd3p-2, -0x1.452d1e21f20cfp-57},
    {0x1.5555560000000p+0, -0x1.269623134db8ap-2, -0x1.e0efb88485a95p-56},
    {0x1.51d07e0000000p+0, -0x1.1bf99425a6b8cp-2, -0x1.6ea8982c1b6a6p-56},
    {0x1.4e5e0a0000000p+0, -0x1.1178e6c27e478p-2, -0x1.6338a64271d50p-58},
    {0x1.4afd6a0000000p+0, -0x1.071385f4d5862p-2, -0x1.c5b16ed4d3be3p-56},
    {0x1.47ae140000000p+0, -0x1.f991c3cb3b370p-3, -0x1.f664fd6f98079p-57},
    {0x1.446f860000000p+0, -0x1.e530edde7100ep-3, 0x1.c762822b0494fp-57},
    {0x1.4141420000000p+0, -0x1.d10383e655e65p-3, 0x1.bf3a9408c740ep-58},
    {0x1.3e22cc0000000p+0, -0x1.bd0874c3bd8abp-3, -0x1.fba6ac93f4d84p-57},
    {0x1.3b13b20000000p+0, -0x1.a93ed8c8ad9cap-3, -0x1.bcafd38941b76p-57},
    {0x1.3813820000000p+0, -0x1.95a5b2ef70165p-3, 0x1.0bd355c29ddcap-58},
    {0x1.3521d00000000p+0, -0x1.823c18551a3bep-3, 0x1.1232cbc613cdfp-57},
    {0x1.323e340000000p+0, -0x1.6f01247756aaap-3, 0x1.cde5b5b88c1bap-57},
    {0x1.2f684c0000000p+0, -0x1.5bf407b543db1p-3, 0x1.1f5b3f6b8a29ap-61},
    {0x1.2c9fb40000000p+0, -0x1.4913d2733b540p-3, 0x1.8d56835064acfp-58},
    {0x1.29e4120000000p+0, -0x1.365fc6c159004p-3, -0x1.fa81ce5c7dc22p-59},
    {0x1.27350c0000000p+0, -0x1.23d715e49c1f7p-3, -0x1.471fd5840ded1p-59},
    {0x1.24924a0000000p+0, -0x1.1178ee227e458p-3, 0x1.0e6315f01cba1p-58},
    {0x1.21fb780000000p+0, -0x1.fe89129dbd565p-4, -0x1.4d82f752c5c5dp-60},
    {0x1.1f70480000000p+0, -0x1.da727838446a0p-4, -0x1.401fa7c1ddac2p-58},
    {0x1.1cf06a0000000p+0, -0x1.b6ac7c9ad5ad1p-4, 0x1.4059213275b49p-59},
    {0x1.1a7b960000000p+0, -0x1.9335e4d594988p-4, -0x1.70eaf4f4bbbe8p-59},
    {0x1.1811820000000p+0, -0x1.700d3deeac089p-4, -0x1.636beb2ea0f07p-59},
    {0x1.15b1e60000000p+0, -0x1.4d31165207eacp-4, -0x1.ed3e85945daedp-59},
    {0x1.135c820000000p+0, -0x1.2aa0580471746p-4, -0x1.d473f9eb51486p-63},
    {0x1.1111120000000p+0, -0x1.08599959e39a5p-4, 0x1.dd6f24e581de9p-58},
    {0x1.0ecf560000000p+0, -0x1.ccb7265ddb24dp-5, 0x1.2484ecf07bd2fp-62},
    {0x1.0c97140000000p+0, -0x1.894a8349fb262p-5, -0x1.a8ba3266070cdp-60},
    {0x1.0a68100000000p+0, -0x1.466ad942de386p-5, 0x1.cdd79e9f4c30ap-59},
    {0x1.0842100000000p+0, -0x1.0415c89e74404p-5, -0x1.c05c9c81fdecdp-59},
    {0x1.0624de0000000p+0, -0x1.8492858c8c979p-6, -0x1.ae6fe2825ebcbp-60},
    {0x1.0410420000000p+0, -0x1.0205a38935667p-6, 0x1.b0647ce7d4d29p-61},
    {0x1.0204080000000p+0, -0x1.01014f588de6dp-7, -0x1.46662bec2797ap-62},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.fc07f00000000p-1, 0x1.fe02b6b106791p-8, -0x1.e44b538c673f4p-67},
    {0x1.f81f820000000p-1, 0x1.fc0a890fc03e4p-7, 0x1.f3db4e851a025p-64},
    {0x1.f4465a0000000p-1, 0x1.7b91acfd5b11cp-6, 0x1.893fa9f13608bp-61},
    {0x1.f07c200000000p-1, 0x1.f82990e783380p-6, 0x1.33e345a474878p-60},
    {0x1.ecc07c0000000p-1, 0x1.39e86e1febd8dp-5, 0x1.c80a727d55e91p-60},
    {0x1.e9131a0000000p-1, 0x1.77459be32dd23p-5, 0x1.58d3f33863dffp-59},
    {0x1.e573ac0000000p-1, 0x1.b42de091971d5p-5, 0x1.4a3464fc1289ep-59},
    {0x1.e1e1e20000000p-1, 0x1.f0a30a01162a7p-5, 0x1.85f3259b11022p-59},
    {0x1.de5d6e0000000p-1, 0x1.1653710a37ae3p-4, 0x1.5312e25359440p-59},
    {0x1.dae6080000000p-1, 0x1.341d7461bd1ddp-4, 0x1.29980db65a305p-60},
    {0x1.d77b660000000p-1, 0x1.51b06dd061852p-4, 0x1.593c4cf73c323p-59},
    {0x1.d41d420000000p-1, 0x1.6f0d272e56b4dp-4, -0x1.106d99604b992p-58},
    {0x1.d0cb580000000p-1, 0x1.8c3465e319b45p-4, 0x1.5acc0f5bb481ap-60},
    {0x1.cd85680000000p-1, 0x1.a926d8a4ad570p-4, -0x1.af42b3ab91a14p-60},
    {0x1.ca4b300000000p-1, 0x1.c5e54bf5bc748p-4, -0x1.a8a79e01fa78fp-58},
    {0x1.c71c720000000p-1, 0x1.e27074e2af2e8p-4, -0x1.615782ac8ac09p-60},
    {0x1.c3f8f00000000p-1, 0x1.fec9141dbeabbp-4, 0x1.51728cfa743d2p-59},
    {0x1.c0e0700000000p-1, 0x1.0d77e8cd08e5ap-3, 0x1.9a5dc63e58601p-57},
    {0x1.bdd2b80000000p-1, 0x1.1b72b012f67a8p-3, -0x1.1be7e76dbee7fp-57},
    {0x1.bacf920000000p-1, 0x1.29552c41ff52ep-3, -0x1.1fd1335a9aebep-58},
    {0x1.b7d6c40000000p-1, 0x1.371fc161e8f75p-3, -0x1.80c9a4ff5c905p-57},
    {0x1.b4e81c0000000p-1, 0x1.44d2b38cb7d29p-3, -0x1.0585316b9acb0p-60},
    {0x1.b203640000000p-1, 0x1.526e5e5a1b438p-3, -0x1.646ff8a44628fp-57},
    {0x1.af286c0000000p-1, 0x1.5ff3060a793d5p-3, -0x1.bc60f05a71a18p-58},
    {0x1.ac57020000000p-1, 0x1.6d60fce19d21fp-3, -0x1.ab89f5149b2dap-63},
    {0x1.a98ef60000000p-1, 0x1.7ab890410d909p-3, 0x1.fe36b2d74b0b3p-59},
    {0x1.a6d01a0000000p-1, 0x1.87fa08620c915p-3, -0x1.76ffb21ab1b22p-58},
    {0x1.a41a420000000p-1, 0x1.9525a80f456b8p-3, -0x1.e6fb3ff47272bp-57},
    {0x1.a16d400000000p-1, 0x1.a23bbffe2b567p-3, 0x1.9371105cfef01p-59},
    {0x1.9ec8ea0000000p-1, 0x1.af3c91880bffep-3, 0x1.e672e728be6fdp-58},
    {0x1.9c2d140000000p-1, 0x1.bc286be2d8cecp-3, -0x1.c818a4e19ccc6p-57},
    {0x1.99999a0000000p-1, 0x1.c8ff7a79a9a26p-3, -0x1.4f68a22edeab4p-57},
    {0x1.970e500000000p-1, 0x1.d5c21434fbb98p-3, -0x1.91bbcf9d70802p-57},
    {0x1.948b100000000p-1, 0x1.e27075e2af2e7p-3, -0x1.61578157356b5p-59},
    {0x1.920fb40000000p-1, 0x1.ef0adfddc5940p-3, 0x1.618e0df41b39bp-59},
    {0x1.8f9c180000000p-1, 0x1.fb918bd5e3e44p-3, -0x1.caaabca476ee8p-57},
    {0x1.8d30180000000p-1, 0x1.04025b6b4d04ap-2, -0x1.d1d80fc74adbfp-58},
    {0x1.8acb900000000p-1, 0x1.0a3250a7390f0p-2, -0x1.0460195491c17p-57},
    {0x1.886e600000000p-1, 0x1.1058bd1ae4ae2p-2, -0x1.9d819228227f2p-56},
    {0x1.8618620000000p-1, 0x1.1675c97aba611p-2, 0x1.1ce6397632e30p-57},
    {0x1.83c9780000000p-1, 0x1.1c898b36999fdp-2, -0x1.f0e5c70fa9c6dp-56},
    {0x1.8181820000000p-1, 0x1.22941e6cf7969p-2, 0x1.442847cb75d73p-58},
    {0x1.7f40600000000p-1, 0x1.2895a0bde86a4p-2, -0x1.0a5b682d74d38p-57},
    {0x1.7d05f40000000p-1, 0x1.2e8e2bee11d31p-2, -0x1.0f4cdb90968a4p-56},
    {0x1.7ad2200000000p-1, 0x1.347ddb2987d59p-2, 0x1.5915a1bfb7318p-56},
    {0x1.78a4c80000000p-1, 0x1.3a64c596945eap-2, -0x1.8d0ca31369da2p-58},
    {0x1.767dce0000000p-1, 0x1.404309206a7e5p-2, -0x1.d39f6b12df22ep-57},
    {0x1.745d180000000p-1, 0x1.4618ba21c5ecap-2, 0x1.f42de234224b2p-56},
    {0x1.7242880000000p-1, 0x1.4be5f937778a1p-2, -0x1.cb366b633ad24p-58},
    {0x1.702e060000000p-1, 0x1.51aad7c2df82ep-2, -0x1.0db0aebabfed6p-60},
    {0x1.6e1f760000000p-1, 0x1.5767736c55a74p-2, 0x1.51ab955379920p-58},
    {0x1.6c16c20000000p-1, 0x1.5d1bda55809d0p-2, -0x1.9dc9cd7ae2aaep-56},
    {0x1.6a13ce0000000p-1, 0x1.62c82c939c7a3p-2, -0x1.70429ab98542ep-56},
    {0x1.6816820000000p-1, 0x1.686c8039b14b4p-2, 0x1.d90af1d813902p-56},
};

// The argument reduction both evaluations of ln a share (finite a > 0):
// a = m 2^e with m in [sqrt(1/2), sqrt(2)), r_i from the table nearest to
// 1/m, and z = m r_i - 1 as a double-double, so that
// ln a = e ln 2 - ln r_i + log1p(z).
struct log_reduction {
    // The exponent after the adjustment for m's range; the caller multiplies it by ln 2.
    int e;
    // Points into the static log_table, which nothing owns or frees.
    const log_entry* entry;
    // Normalised by TwoSum, so z.lo is at most half an ulp of z.hi.
    double_double z;
};

// Callers must pass a finite a > 0.
inline log_reduction reduce_for_log(double a)
{
    int e = 0;
    double m = split_exponent(a, e);  // a = m 2^e, m in [1/2, 1)
    // The threshold is sqrt(1/2) rounded to a double. Doubling m and decrementing e keeps a = m
    // 2^e and moves m into [sqrt(1/2), sqrt(2)), which centres ln m on zero. For example a = 0.6:
    // split_exponent gives m = 0.6 and e = 0, which become 1.2 and -1.
    if (m < 0x1.6a09e667f3bcdp-1) {
        m *= 2.0;
        --e;
    }
    // Adding 0.5 and truncating rounds the positive 128 m to the nearest i; for a = 0.6 that is
    // 153.6, giving i = 154 and entry 64.
    const log_entry& entry = log_table[static_cast<int>(m * 128.0 + 0.5) - log_table_first];
    // Dekker's product yields m r exactly as hi + lo.
    const double_double product = two_product(m, entry.r);
    // m r lies within 2^-7.49 of 1, inside [1/2, 2], so product.hi - 1 is exact by Sterbenz's
    // lemma. TwoSum with product.lo then normalises z without a rounding error.
    return {e, &entry, two_sum(product.hi - 1.0, product.lo)};
}

// 2^(j/64) for j = 0..63, rounded to double-doubles.
inline constexpr double_double exp_table[64] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};

// ln 2 to about 107 bits as hi + lo. Its high part uses all 53 bits, so unlike LN2_HI its products
// by an integer are not exact.
inline constexpr double_double ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln(2)/64 = L1 + L2 + L3 + e, L1 and L2 on 35 bits (their products by an
// integer below 2^17 are exact), |e| < 2^-135.9.
inline constexpr double ln2_64_part1 = 0x1.62e42fefc0000p-7;
// Negative: L1 exceeds ln(2)/64, and L2 and L3 take the excess back off.
inline constexpr double ln2_64_part2 = -0x1.c610ca86c0000p-43;
// A full double, so its product by k is rounded; this is one of the two low-part roundings that
// quick_pow's bound keeps below 2^-96.
inline constexpr double ln2_64_part3 = -0x1.c4c67fc0d0951p-82;
// 64/ln 2 rounded to a double. Its error can only change which integer nearest_integer picks near
// a tie. The subtraction of k ln(2)/64 is carried out from the parts, so that choice only widens
// |s| slightly, to the 2^-7.47 quick_pow allows.
inline constexpr double sixty_four_over_ln2 = 0x1.71547652b82fep+6;
// ln 2 = LN2_HI + LN2_LO + e with LN2_HI on 42 bits (its products by an
// exponent below 2^11 are exact) and |e| < 2^-102.
inline constexpr double ln2_hi = 0x1.62e42fefa3800p-1;
// In quick_log, E LN2_LO is rounded once and summed with entry.minus_log_lo and the low part of
// log1p(z), never with the high sum.
inline constexpr double ln2_lo = 0x1.ef35793c76730p-45;

// The quicker evaluation of a^y (finite a > 0, a != 1, finite y with
// 0 < |y| < 2^64): true, with the correct rounding in result, when its
// error bound (about 2^-64 relative) decides it.
bool quick_pow(double a, double y, double& result);

}  // namespace critical::detail
