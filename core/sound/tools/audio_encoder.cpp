#include "core/sound/tools/audio_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace vantrell::core::sound::tools {

namespace {

std::string av_text(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// A growing, seekable byte buffer behind a custom AVIOContext.
struct MemorySink {
  std::vector<std::byte> bytes;
  std::size_t pos = 0;

  static int write(void* opaque, std::uint8_t* buf, int size) {
    auto* s = static_cast<MemorySink*>(opaque);
    const std::size_t n = static_cast<std::size_t>(size);
    if (s->pos + n > s->bytes.size()) s->bytes.resize(s->pos + n);
    std::memcpy(s->bytes.data() + s->pos, buf, n);
    s->pos += n;
    return size;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* s = static_cast<MemorySink*>(opaque);
    const int w = whence & ~AVSEEK_FORCE;
    std::int64_t base = 0;
    if (w == AVSEEK_SIZE) return static_cast<std::int64_t>(s->bytes.size());
    if (w == SEEK_CUR) base = static_cast<std::int64_t>(s->pos);
    if (w == SEEK_END) base = static_cast<std::int64_t>(s->bytes.size());
    const std::int64_t to = base + offset;
    if (to < 0) return AVERROR(EINVAL);
    s->pos = static_cast<std::size_t>(to);
    return to;
  }
};

struct Encoder {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* codec = nullptr;
  AVIOContext* io = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&swr);
    avcodec_free_context(&codec);
    if (fmt) avformat_free_context(fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

int pick_sample_format(const AVCodec* c) {
  if (!c->sample_fmts) return AV_SAMPLE_FMT_FLTP;
  for (const auto* f = c->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) return *f;
  }
  return c->sample_fmts[0];
}

int drain(Encoder& e, AVFrame* frame) {
  int r = avcodec_send_frame(e.codec, frame);
  if (r < 0) return r;
  for (;;) {
    r = avcodec_receive_packet(e.codec, e.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
    if (r < 0) return r;
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.fmt->streams[0]->time_base);
    e.packet->stream_index = 0;
    r = av_interleaved_write_frame(e.fmt, e.packet);
    if (r < 0) return r;
  }
}

}  // namespace

std::expected<std::vector<std::byte>, std::string> encode_audio(const std::vector<float>& samples,
                                                                const EncodeSpec& spec) {
  MemorySink sink;
  Encoder e;
  const AVCodec* codec = avcodec_find_encoder_by_name(spec.encoder.c_str());
  if (!codec) return std::unexpected("no encoder " + spec.encoder);
  int r = avformat_alloc_output_context2(&e.fmt, nullptr, spec.muxer.c_str(), nullptr);
  if (r < 0 || !e.fmt) return std::unexpected("no muxer " + spec.muxer);
  e.fmt->flags |= AVFMT_FLAG_BITEXACT;

  e.codec = avcodec_alloc_context3(codec);
  e.codec->sample_rate = spec.sample_rate;
  av_channel_layout_default(&e.codec->ch_layout, spec.channels);
  e.codec->sample_fmt = static_cast<AVSampleFormat>(pick_sample_format(codec));
  e.codec->time_base = AVRational{1, spec.sample_rate};
  e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (spec.bit_rate > 0) e.codec->bit_rate = spec.bit_rate;
  if (e.fmt->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((r = avcodec_open2(e.codec, codec, nullptr)) < 0) return std::unexpected(av_text(r));

  AVStream* st = avformat_new_stream(e.fmt, nullptr);
  st->time_base = e.codec->time_base;
  avcodec_parameters_from_context(st->codecpar, e.codec);

  constexpr int kIoBuffer = 1 << 14;
  auto* iobuf = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  e.io = avio_alloc_context(iobuf, kIoBuffer, 1, &sink, nullptr, &MemorySink::write,
                            &MemorySink::seek);
  e.fmt->pb = e.io;
  AVDictionary* opts = nullptr;
  if (spec.muxer == "mp3") {
    av_dict_set(&opts, "id3v2_version", "0", 0);
    av_dict_set(&opts, "write_xing", "0", 0);
  }
  r = avformat_write_header(e.fmt, &opts);
  av_dict_free(&opts);
  if (r < 0) return std::unexpected(av_text(r));

  AVChannelLayout in_layout{};
  av_channel_layout_default(&in_layout, spec.channels);
  if ((r = swr_alloc_set_opts2(&e.swr, &e.codec->ch_layout, e.codec->sample_fmt, spec.sample_rate,
                               &in_layout, AV_SAMPLE_FMT_FLT, spec.sample_rate, 0, nullptr)) < 0 ||
      (r = swr_init(e.swr)) < 0) {
    return std::unexpected(av_text(r));
  }

  const int frame_size = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
  const std::size_t total = samples.size() / static_cast<std::size_t>(spec.channels);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  std::int64_t pts = 0;
  for (std::size_t at = 0; at < total;) {
    const int n = static_cast<int>(std::min<std::size_t>(frame_size, total - at));
    av_frame_unref(e.frame);
    e.frame->nb_samples = n;
    e.frame->format = e.codec->sample_fmt;
    e.frame->sample_rate = spec.sample_rate;
    av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout);
    if ((r = av_frame_get_buffer(e.frame, 0)) < 0) return std::unexpected(av_text(r));
    const std::uint8_t* in[1] = {
        reinterpret_cast<const std::uint8_t*>(samples.data() + at * spec.channels)};
    if ((r = swr_convert(e.swr, e.frame->data, n, in, n)) < 0) return std::unexpected(av_text(r));
    e.frame->pts = pts;
    pts += n;
    at += static_cast<std::size_t>(n);
    if ((r = drain(e, e.frame)) < 0) return std::unexpected(av_text(r));
  }
  if ((r = drain(e, nullptr)) < 0) return std::unexpected(av_text(r));
  if ((r = av_write_trailer(e.fmt)) < 0) return std::unexpected(av_text(r));
  avio_flush(e.io);
  return std::move(sink.bytes);
}

}  // namespace vantrell::core::sound::tools
