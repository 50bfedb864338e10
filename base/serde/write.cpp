// The writer core: one walk over a type's descriptor that emits serializer events.
#include <fmt/format.h>

#include "base/serde/codec.h"
#include "base/serde/serializer.h"

namespace vantrell::serde {

namespace {

bool field_written(const FieldDesc& f, const void* record) {
  if (f.runtime_only) return false;
  const TypeDesc& t = f.type();
  const void* v = f.cget(record);
  if (f.omit_if_absent && t.kind == Kind::Optional && !t.deref(v)) return false;
  if (f.skip_if_empty) {
    if (t.kind == Kind::Custom && t.codec->is_empty(v)) return false;
    if (t.is_empty && t.is_empty(v)) return false;
  }
  return true;
}

std::size_t count_fields(const TypeDesc& d, const void* v) {
  std::size_t n = 0;
  for (auto& f : d.fields) n += field_written(f, v);
  return n;
}

void write_fields(const TypeDesc& d, const void* v, Serializer& s) {
  for (auto& f : d.fields) {
    if (!field_written(f, v)) continue;
    s.field(f.name);
    write_value(f.type(), f.cget(v), s);
  }
}

void write_tuple(const TypeDesc& d, const void* v, Serializer& s, SeqKind kind) {
  std::size_t n = 0;
  for (auto& f : d.fields) n += !f.runtime_only;
  s.seq_begin(n, kind);
  for (auto& f : d.fields) {
    if (f.runtime_only) continue;
    s.element();
    write_value(f.type(), f.cget(v), s);
  }
  s.seq_end();
}

void write_variant(const TypeDesc& d, const void* v, Serializer& s) {
  std::size_t i = d.index(v);
  const VariantCase& c = d.alts[i];
  const TypeDesc& at = c.type();
  const void* p = d.get_alt(v, i);
  // The content of a case: a record's fields, a tuple, or the single value.
  auto content = [&] {
    switch (c.shape) {
      case Shape::Unit: s.unit(); break;
      case Shape::Newtype:
        if (at.kind == Kind::Record) {
          write_value(at.fields[0].type(), at.fields[0].cget(p), s);
        } else {
          write_value(at, p, s);
        }
        break;
      case Shape::Tuple: write_tuple(at, p, s, SeqKind::TupleVariant); break;
      case Shape::Struct:
        s.struct_begin(at, count_fields(at, p));
        write_fields(at, p, s);
        s.struct_end();
        break;
    }
  };
  switch (d.tagging) {
    case Tagging::External:
      if (c.shape == Shape::Unit) {
        s.unit_variant(d, i, c.name);
      } else {
        s.variant_begin(d, i, c.name, c.shape);
        content();
        s.variant_end();
      }
      return;
    case Tagging::Internal: {
      const TypeDesc* rec = nullptr;
      const void* rp = p;
      if (c.shape == Shape::Struct) {
        rec = &at;
      } else if (c.shape == Shape::Newtype) {
        const TypeDesc* inner = at.kind == Kind::Record ? &at.fields[0].type() : &at;
        if (at.kind == Kind::Record) rp = at.fields[0].cget(p);
        if (inner->kind == Kind::Record && inner->shape == Shape::Struct) rec = inner;
        if (!rec) {
          s.fail(SerdeError(fmt::format("cannot serialize tagged newtype variant {}::{} containing a non-record",
                                        d.name, c.name), SerdeError::Kind::Unsupported));
          return;
        }
      } else if (c.shape == Shape::Tuple) {
        s.fail(SerdeError(fmt::format("cannot serialize tagged tuple variant {}::{}", d.name, c.name),
                          SerdeError::Kind::Unsupported));
        return;
      }
      s.struct_begin(rec ? *rec : d, 1 + (rec ? count_fields(*rec, rp) : 0));
      s.field(d.tag);
      s.string(c.name);
      if (rec) write_fields(*rec, rp, s);
      s.struct_end();
      return;
    }
    case Tagging::Adjacent:
      s.struct_begin(d, c.shape == Shape::Unit ? 1 : 2);
      s.field(d.tag);
      s.string(c.name);
      if (c.shape != Shape::Unit) {
        s.field(d.content);
        content();
      }
      s.struct_end();
      return;
    case Tagging::Untagged:
      if (c.shape == Shape::Unit) {
        s.unit();
      } else {
        content();
      }
      return;
  }
}

struct EntryCtx {
  const TypeDesc* d;
  Serializer* s;
};

}  // namespace

void write_value(const TypeDesc& d, const void* v, Serializer& s) {
  switch (d.kind) {
    case Kind::Bool: s.boolean(*static_cast<const bool*>(v)); return;
    case Kind::Int:
      switch (d.width) {
        case 8: s.integer(*static_cast<const std::int8_t*>(v), 8); return;
        case 16: s.integer(*static_cast<const std::int16_t*>(v), 16); return;
        case 32: s.integer(*static_cast<const std::int32_t*>(v), 32); return;
        default: s.integer(*static_cast<const std::int64_t*>(v), 64); return;
      }
    case Kind::UInt:
      switch (d.width) {
        case 8: s.unsigned_integer(*static_cast<const std::uint8_t*>(v), 8); return;
        case 16: s.unsigned_integer(*static_cast<const std::uint16_t*>(v), 16); return;
        case 32: s.unsigned_integer(*static_cast<const std::uint32_t*>(v), 32); return;
        default: s.unsigned_integer(*static_cast<const std::uint64_t*>(v), 64); return;
      }
    case Kind::Float:
      if (d.width == 32) {
        s.floating(*static_cast<const float*>(v), 32);
      } else {
        s.floating(*static_cast<const double*>(v), 64);
      }
      return;
    case Kind::String: s.string(*static_cast<const std::string*>(v)); return;
    case Kind::Bytes: s.bytes(*static_cast<const std::vector<std::byte>*>(v)); return;
    case Kind::Unit: s.unit(); return;
    case Kind::Optional:
      if (const void* inner = d.deref(v)) {
        s.some_begin();
        write_value(d.elem(), inner, s);
        s.some_end();
      } else {
        s.null();
      }
      return;
    case Kind::Box:
      if (const void* inner = d.deref(v)) {
        write_value(d.elem(), inner, s);
      } else {
        s.null();
      }
      return;
    case Kind::Seq: {
      std::size_t n = d.size(v);
      const TypeDesc& e = d.elem();
      s.seq_begin(n, SeqKind::Seq);
      for (std::size_t i = 0; i < n; ++i) {
        s.element();
        write_value(e, d.at(v, i), s);
      }
      s.seq_end();
      return;
    }
    case Kind::Set: {
      s.seq_begin(d.size(v), SeqKind::Seq);
      EntryCtx ctx{&d, &s};
      d.for_each(v, &ctx, [](void* c, const void* k, const void*) {
        auto* x = static_cast<EntryCtx*>(c);
        x->s->element();
        write_value(x->d->elem(), k, *x->s);
      });
      s.seq_end();
      return;
    }
    case Kind::Map: {
      s.map_begin(d.size(v));
      EntryCtx ctx{&d, &s};
      d.for_each(v, &ctx, [](void* c, const void* k, const void* val) {
        auto* x = static_cast<EntryCtx*>(c);
        x->s->key();
        write_value(x->d->key(), k, *x->s);
        x->s->value();
        write_value(x->d->elem(), val, *x->s);
      });
      s.map_end();
      return;
    }
    case Kind::Tuple: write_tuple(d, v, s, SeqKind::Tuple); return;
    case Kind::Record:
      switch (d.shape) {
        case Shape::Struct:
          s.struct_begin(d, count_fields(d, v));
          write_fields(d, v, s);
          s.struct_end();
          return;
        case Shape::Tuple: write_tuple(d, v, s, SeqKind::TupleStruct); return;
        case Shape::Newtype:
          s.newtype_begin(d);
          write_value(d.fields[0].type(), d.fields[0].cget(v), s);
          s.newtype_end();
          return;
        case Shape::Unit: s.unit(); return;
      }
      return;
    case Kind::Enum: {
      std::int64_t x = d.get_enum(v);
      for (std::size_t i = 0; i < d.cases.size(); ++i) {
        if (d.cases[i].value == x) {
          s.unit_variant(d, i, d.cases[i].name);
          return;
        }
      }
      s.fail(SerdeError(fmt::format("value {} is not a declared case of enum {}", x, d.name),
                        SerdeError::Kind::Unsupported));
      return;
    }
    case Kind::Variant: write_variant(d, v, s); return;
    case Kind::Custom: d.codec->write(s, v); return;
  }
}

}  // namespace vantrell::serde
