/*
 * Turns a mono send into a stereo tail. Each scaled sample feeds one bank of lines per side, where
 * parallel combs are summed, then pass through the allpasses in series, and the result is added to
 * the output. The lines keep their contents between calls, so a tail carries on into the next
 * buffer.
 */
#include "audio/Reverb.h"

namespace audio {
namespace {
const int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllpassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
} // namespace

float Reverb::Comb::Process(float input, float feedback, float damping)
{
    const float output = line[index];
    filtered = output * (1.0f - damping) + filtered * damping;
    // The fed-back sample is low-passed first, so highs die faster on each trip round the line.
    line[index] = input + filtered * feedback;
    if (++index == static_cast<int>(line.size()))
        index = 0;
    return output;
}

float Reverb::Allpass::Process(float input)
{
    const float delayed = line[index];
    line[index] = input + delayed * 0.5f;
    if (++index == static_cast<int>(line.size()))
        index = 0;
    return delayed - input;
}

// Feedback runs from 0.7 to 0.98 for roomSize 0..1; below 1 the combs ring out.
Reverb::Reverb(float roomSize, float damping) : feedback(0.7f + 0.28f * roomSize), damping(0.4f * damping)
{
    for (int side = 0; side < 2; ++side) {
        for (int length : kCombLengths)
            combs[side].push_back(Comb{std::vector<float>(length + side * kStereoSpread)});
        for (int length : kAllpassLengths)
            allpasses[side].push_back(Allpass{std::vector<float>(length + side * kStereoSpread)});
    }
}

void Reverb::Process(const Samples& send, Samples& left, Samples& right)
{
    // Both outputs must be at least as long as the send.
    Samples* outputs[2] = {&left, &right};
    for (size_t n = 0; n < send.size(); ++n) {
        const float input = send[n] * 0.015f;
        for (int side = 0; side < 2; ++side) {
            float sum = 0.0f;
            for (Comb& comb : combs[side])
                sum += comb.Process(input, feedback, damping);
            for (Allpass& allpass : allpasses[side])
                sum = allpass.Process(sum);
            (*outputs[side])[n] += sum;
        }
    }
}

} // namespace audio
