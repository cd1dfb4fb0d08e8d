#!/usr/bin/env python3
"""Generates the C++ and page-script bindings of a page's .mojom file.

From <dir>/<name>.mojom it writes <name>.mojom.h and <name>.mojom.cc (the
records, enums and interfaces for C++, over mojo/public/cpp/bindings) and
<module>.mojom-webui.js (the same for the page, over the runtime that the
page's data source serves as <module>_bindings.js). Both sides place every
field at the offset computed here, so their messages are byte-equal.

The language read is the part of mojom the pages use: `module`, `import`
(only for url.mojom.Url), closed enums, structs, interfaces with methods
and replies, the types bool, int8..int64, uint8..uint64, float, double,
string, url.mojom.Url, array<T>, records, enums, pending_remote<I>,
pending_receiver<I>, and `?` for nullable references.
"""
import argparse
import os
import re
import sys

PRIMITIVES = {
    # name: (size, C++ type, default)
    "int8": (1, "int8_t", "0"),
    "uint8": (1, "uint8_t", "0"),
    "int16": (2, "int16_t", "0"),
    "uint16": (2, "uint16_t", "0"),
    "int32": (4, "int32_t", "0"),
    "uint32": (4, "uint32_t", "0"),
    "int64": (8, "int64_t", "0"),
    "uint64": (8, "uint64_t", "0"),
    "float": (4, "float", "0"),
    "double": (8, "double", "0"),
}
URL_TYPE = "url.mojom.Url"


class MojomError(Exception):
    pass


class Type:
    """One field or parameter type."""

    def __init__(self, kind, name=None, element=None, nullable=False):
        self.kind = kind  # bool, primitive, string, url, array, struct,
        # enum, remote, receiver
        self.name = name
        self.element = element
        self.nullable = nullable

    def size_align(self):
        if self.kind == "bool":
            return (0, 0)
        if self.kind == "primitive":
            size = PRIMITIVES[self.name][0]
            return (size, size)
        if self.kind == "enum":
            return (4, 4)
        if self.kind == "remote":
            return (8, 4)
        if self.kind == "receiver":
            return (4, 4)
        return (8, 8)


class Field:
    def __init__(self, name, type_):
        self.name = name
        self.type = type_
        self.offset = 0
        self.bit = 0


class Struct:
    def __init__(self, name, fields):
        self.name = name
        self.fields = fields
        self.size = 8

    def pack(self):
        """Places each field, in declaration order, at the first free
        offset aligned to its size; booleans take single bits."""
        used = []  # per byte: None free, "full", or a bit count
        def ensure(n):
            while len(used) < n:
                used.append(None)
        for field in self.fields:
            size, align = field.type.size_align()
            if size == 0:
                offset = 0
                while True:
                    ensure(offset + 1)
                    state = used[offset]
                    if state is None:
                        used[offset] = 1
                        field.offset, field.bit = offset, 0
                        break
                    if state != "full" and state < 8:
                        used[offset] = state + 1
                        field.offset, field.bit = offset, state
                        break
                    offset += 1
                continue
            offset = 0
            while True:
                ensure(offset + size)
                if all(used[i] is None for i in range(offset, offset + size)):
                    for i in range(offset, offset + size):
                        used[i] = "full"
                    field.offset = offset
                    break
                offset += align
        body = (len(used) + 7) // 8 * 8
        for field in self.fields:
            field.offset += 8
        self.size = 8 + body


class Enum:
    def __init__(self, name, values):
        self.name = name
        self.values = values  # [(name, number)]


class Method:
    def __init__(self, name, ordinal, params, reply):
        self.name = name
        self.ordinal = ordinal
        self.params = params
        self.reply = reply  # None, or a list of Fields


class Interface:
    def __init__(self, name, methods):
        self.name = name
        self.methods = methods


class Module:
    def __init__(self):
        self.name = None
        self.enums = []
        self.structs = []
        self.interfaces = []


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


TOKEN = re.compile(r"\s*(=>|[A-Za-z_][A-Za-z0-9_.]*|@\d+|-?\d+|\"[^\"]*\"|[{}();,<>=?\[\]])")


def tokenize(text):
    tokens = []
    pos = 0
    text = text.rstrip()
    while pos < len(text):
        match = TOKEN.match(text, pos)
        if not match:
            raise MojomError("cannot read %r" % text[pos:pos + 20])
        tokens.append(match.group(1))
        pos = match.end()
    return tokens


class Parser:
    def __init__(self, tokens):
        self.tokens = tokens
        self.pos = 0
        self.module = Module()

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None:
            raise MojomError("unexpected end of file")
        if expected is not None and token != expected:
            raise MojomError("expected %r, found %r" % (expected, token))
        self.pos += 1
        return token

    def parse(self):
        while self.peek() is not None:
            word = self.take()
            if word == "module":
                self.module.name = self.take()
                self.take(";")
            elif word == "import":
                self.take()
                self.take(";")
            elif word == "enum":
                self.parse_enum()
            elif word == "struct":
                self.parse_struct()
            elif word == "interface":
                self.parse_interface()
            else:
                raise MojomError("unexpected %r" % word)
        if not self.module.name:
            raise MojomError("no module statement")
        return self.module

    def parse_type(self):
        name = self.take()
        if name in ("array", "pending_remote", "pending_receiver"):
            self.take("<")
            if name == "array":
                inner = self.parse_type()
            else:
                inner = self.take()
            self.take(">")
            if name == "array":
                result = Type("array", element=inner)
            elif name == "pending_remote":
                result = Type("remote", name=inner)
            else:
                result = Type("receiver", name=inner)
        elif name == "bool":
            result = Type("bool")
        elif name in PRIMITIVES:
            result = Type("primitive", name=name)
        elif name == "string":
            result = Type("string")
        elif name == URL_TYPE:
            result = Type("url")
        elif name == "map":
            raise MojomError("map is not supported")
        else:
            result = Type("named", name=name)
        if self.peek() == "?":
            self.take()
            result.nullable = True
        return result

    def parse_fields(self, end):
        fields = []
        while self.peek() != end:
            type_ = self.parse_type()
            name = self.take()
            fields.append(Field(name, type_))
            if self.peek() == ",":
                self.take()
            elif self.peek() == ";":
                self.take()
        self.take(end)
        return fields

    def parse_enum(self):
        name = self.take()
        self.take("{")
        values = []
        number = 0
        while self.peek() != "}":
            value = self.take()
            if self.peek() == "=":
                self.take()
                number = int(self.take())
            values.append((value, number))
            number += 1
            if self.peek() == ",":
                self.take()
        self.take("}")
        self.take(";")
        self.module.enums.append(Enum(name, values))

    def parse_struct(self):
        name = self.take()
        self.take("{")
        fields = []
        while self.peek() != "}":
            type_ = self.parse_type()
            fields.append(Field(self.take(), type_))
            self.take(";")
        self.take("}")
        self.take(";")
        self.module.structs.append(Struct(name, fields))

    def parse_interface(self):
        name = self.take()
        self.take("{")
        methods = []
        ordinal = 0
        while self.peek() != "}":
            method_name = self.take()
            if self.peek().startswith("@"):
                ordinal = int(self.take()[1:])
            self.take("(")
            params = self.parse_fields(")")
            reply = None
            if self.peek() == "=>":
                self.take()
                self.take("(")
                reply = self.parse_fields(")")
            self.take(";")
            methods.append(Method(method_name, ordinal, params, reply))
            ordinal += 1
        self.take("}")
        self.take(";")
        ordinals = [m.ordinal for m in methods]
        if len(set(ordinals)) != len(ordinals):
            raise MojomError("interface %s repeats an ordinal" % name)
        self.module.interfaces.append(Interface(name, methods))


def resolve(module):
    enums = {e.name for e in module.enums}
    structs = {s.name for s in module.structs}
    interfaces = {i.name for i in module.interfaces}

    def fix(type_):
        if type_.kind == "array":
            fix(type_.element)
        elif type_.kind == "named":
            if type_.name in enums:
                type_.kind = "enum"
            elif type_.name in structs:
                type_.kind = "struct"
            else:
                raise MojomError("unknown type %s" % type_.name)
        elif type_.kind in ("remote", "receiver"):
            if type_.name not in interfaces:
                raise MojomError("unknown interface %s" % type_.name)
        if type_.nullable and type_.kind in ("bool", "primitive", "enum"):
            raise MojomError("nullable %s is not supported" % type_.kind)

    records = list(module.structs)
    for interface in module.interfaces:
        for method in interface.methods:
            records.append(Struct(interface.name + "_" + method.name +
                                  "_Params", method.params))
            if method.reply is not None:
                records.append(Struct(interface.name + "_" + method.name +
                                      "_ResponseParams", method.reply))
            method.params_struct = records[-2 if method.reply is not None
                                           else -1]
            method.reply_struct = (records[-1] if method.reply is not None
                                   else None)
    for record in records:
        for field in record.fields:
            fix(field.type)
        record.pack()
    return records


# C++ -----------------------------------------------------------------------

def cpp_type(type_):
    kind = type_.kind
    if kind == "bool":
        return "bool"
    if kind == "primitive":
        return PRIMITIVES[type_.name][1]
    if kind == "enum":
        return type_.name
    if kind == "struct":
        return type_.name + "Ptr"
    if kind == "remote":
        return "::mojo::PendingRemote<%s>" % type_.name
    if kind == "receiver":
        return "::mojo::PendingReceiver<%s>" % type_.name
    if kind == "string":
        inner = "std::string"
    elif kind == "url":
        inner = "::GURL"
    else:
        inner = "std::vector<%s>" % cpp_type(type_.element)
    return "std::optional<%s>" % inner if type_.nullable else inner


def cpp_param_type(type_):
    if type_.kind in ("string", "url") and not type_.nullable:
        return "const %s&" % cpp_type(type_)
    return cpp_type(type_)


def cpp_default(type_, module):
    if type_.kind == "bool":
        return " = false"
    if type_.kind == "primitive":
        return " = 0"
    if type_.kind == "enum":
        enum = next(e for e in module.enums if e.name == type_.name)
        return " = %s::%s" % (enum.name, enum.values[0][0])
    return ""


def cpp_passes_by_copy(type_):
    return type_.kind in ("bool", "primitive", "enum") or (
        type_.kind in ("string", "url") and not type_.nullable)


def emit_record_decl(out, record, module, internal):
    out.append("struct %s {" % record.name)
    out.append("  static constexpr uint32_t kEncodedSize = %d;" % record.size)
    if not internal:
        out.append("  static %sPtr New() { return std::make_unique<%s>(); }"
                   % (record.name, record.name))
    out.append("  %s();" % record.name)
    out.append("  %s(%s&&);" % (record.name, record.name))
    out.append("  %s& operator=(%s&&);" % (record.name, record.name))
    out.append("  ~%s();" % record.name)
    out.append("")
    for field in record.fields:
        out.append("  %s %s%s;" % (cpp_type(field.type), field.name,
                                   cpp_default(field.type, module)))
    out.append("")
    out.append("  static void EncodeFields_(::mojo::internal::Encoder& encoder,"
               " size_t offset, %s& value);" % record.name)
    out.append("  static bool DecodeFields_(::mojo::internal::Decoder& decoder,"
               " size_t offset, %s* value);" % record.name)
    out.append("};")
    out.append("")


def emit_record_defs(out, record, prefix):
    name = prefix + record.name
    out.append("%s::%s() = default;" % (name, record.name))
    out.append("%s::%s(%s&&) = default;" % (name, record.name, record.name))
    out.append("%s& %s::operator=(%s&&) = default;" % (name, name,
                                                       record.name))
    out.append("%s::~%s() = default;" % (name, record.name))
    out.append("")
    value = "value" if record.fields else ""
    out.append("void %s::EncodeFields_(::mojo::internal::Encoder& encoder, "
               "size_t offset, %s& %s) {" % (name, record.name, value))
    for field in record.fields:
        if field.type.kind == "bool":
            out.append("  encoder.WriteBit(offset + %d, %d, value.%s);"
                       % (field.offset, field.bit, field.name))
        else:
            out.append("  ::mojo::internal::Serializer<%s>::Encode("
                       "encoder, offset + %d, value.%s);"
                       % (cpp_type(field.type), field.offset, field.name))
    out.append("}")
    out.append("")
    out.append("bool %s::DecodeFields_(::mojo::internal::Decoder& decoder, "
               "size_t offset, %s* %s) {" % (name, record.name, value))
    for field in record.fields:
        if field.type.kind == "bool":
            out.append("  value->%s = decoder.ReadBit(offset + %d, %d);"
                       % (field.name, field.offset, field.bit))
        else:
            out.append("  if (!::mojo::internal::Serializer<%s>::Decode("
                       "decoder, offset + %d, &value->%s, %s)) {"
                       % (cpp_type(field.type), field.offset, field.name,
                          "true" if field.type.nullable else "false"))
            out.append("    return false;")
            out.append("  }")
    out.append("  return true;")
    out.append("}")
    out.append("")


def method_signature(method, interface_prefix="", callback=None):
    params = ["%s %s" % (cpp_param_type(f.type), f.name)
              for f in method.params]
    if callback is None:
        # A parameter may have the callback's usual name.
        names = [f.name for f in method.params]
        callback = "mojo_callback" if "callback" in names else "callback"
    if method.reply is not None:
        params.append("%s%sCallback %s" % (interface_prefix, method.name,
                                           callback))
    return "%s(%s)" % (method.name, ", ".join(params))


def generate_cpp(module, records, source_rel, header_include):
    namespace = module.name.replace(".", "::")
    guard = re.sub(r"[^A-Z0-9]", "_", header_include.upper()) + "_"
    h = [
        "// Generated by tools/generate_mojom.py from %s; do not edit."
        % source_rel,
        "#ifndef " + guard,
        "#define " + guard,
        "",
        "#include <cstdint>",
        "#include <memory>",
        "#include <optional>",
        "#include <string>",
        "#include <vector>",
        "",
        '#include "base/functional/callback.h"',
        '#include "mojo/public/cpp/bindings/lib/generated_support.h"',
        '#include "url/gurl.h"',
        "",
        "namespace %s {" % namespace,
        "",
    ]
    for interface in module.interfaces:
        h.append("class %s;" % interface.name)
    for struct in module.structs:
        h.append("struct %s;" % struct.name)
        h.append("using %sPtr = ::mojo::StructPtr<%s>;" % (struct.name,
                                                          struct.name))
    h.append("")
    for enum in module.enums:
        h.append("enum class %s : int32_t {" % enum.name)
        for value, number in enum.values:
            h.append("  %s = %d," % (value, number))
        numbers = [n for _, n in enum.values]
        h.append("  kMinValue = %d," % min(numbers))
        h.append("  kMaxValue = %d," % max(numbers))
        h.append("};")
        h.append("inline bool IsKnownEnumValue(%s value) {" % enum.name)
        h.append("  switch (static_cast<int32_t>(value)) {")
        for number in sorted(set(numbers)):
            h.append("    case %d:" % number)
        h.append("      return true;")
        h.append("  }")
        h.append("  return false;")
        h.append("}")
        h.append("")
    for struct in module.structs:
        emit_record_decl(h, struct, module, internal=False)
    for interface in module.interfaces:
        h.append("class %sProxy;" % interface.name)
        h.append("struct %sStub;" % interface.name)
        h.append("")
        h.append("class %s {" % interface.name)
        h.append(" public:")
        h.append('  static constexpr char Name_[] = "%s.%s";'
                 % (module.name, interface.name))
        h.append("  using Proxy_ = %sProxy;" % interface.name)
        h.append("  using Stub_ = %sStub;" % interface.name)
        h.append("")
        h.append("  virtual ~%s() = default;" % interface.name)
        for method in interface.methods:
            if method.reply is not None:
                h.append("  using %sCallback = base::OnceCallback<void(%s)>;"
                         % (method.name, ", ".join(cpp_type(f.type)
                                                   for f in method.reply)))
            h.append("  virtual void %s = 0;" % method_signature(method))
        h.append("};")
        h.append("")
    h.append("namespace internal {")
    h.append("")
    internal_records = records[len(module.structs):]
    for record in internal_records:
        emit_record_decl(h, record, module, internal=True)
    h.append("}  // namespace internal")
    h.append("")
    for interface in module.interfaces:
        h.append("class %sProxy : public %s {" % (interface.name,
                                                  interface.name))
        h.append(" public:")
        h.append("  explicit %sProxy(::mojo::internal::Connection* "
                 "connection) : connection_(connection) {}" % interface.name)
        for method in interface.methods:
            h.append("  void %s override;" % method_signature(method))
        h.append("")
        h.append(" private:")
        h.append("  ::mojo::internal::Connection* const connection_;")
        h.append("};")
        h.append("")
        h.append("struct %sStub {" % interface.name)
        h.append("  static bool Accept(%s* impl, ::mojo::internal::Connection*"
                 " connection, ::mojo::Message& message, std::string* error);"
                 % interface.name)
        h.append("};")
        h.append("")
    h.append("}  // namespace %s" % namespace)
    h.append("")
    h.append("#endif  // " + guard)
    h.append("")

    c = [
        "// Generated by tools/generate_mojom.py from %s; do not edit."
        % source_rel,
        '#include "%s"' % header_include,
        "",
        "#include <utility>",
        "",
        "#include \"base/functional/bind.h\"",
        "",
        "namespace %s {" % namespace,
        "",
    ]
    for struct in module.structs:
        emit_record_defs(c, struct, "")
    for record in internal_records:
        emit_record_defs(c, record, "internal::")
    for interface in module.interfaces:
        c.append("namespace {")
        c.append("")
        for method in interface.methods:
            if method.reply is None:
                continue
            rp = "internal::%s_%s_ResponseParams" % (interface.name,
                                                     method.name)
            cb = "%s::%sCallback" % (interface.name, method.name)
            c.append("bool On%s%sReply(%s mojo_callback, ::mojo::Message& "
                     "mojo_message, std::string* mojo_error) {"
                     % (interface.name, method.name, cb))
            c.append("  if (mojo_message.ordinal() != %d) {" % method.ordinal)
            c.append('    *mojo_error = "reply of another method";')
            c.append("    return false;")
            c.append("  }")
            c.append("  %s mojo_reply;" % rp)
            c.append("  if (!::mojo::internal::DecodeBody(mojo_message, "
                     "&mojo_reply, mojo_error)) {")
            c.append("    return false;")
            c.append("  }")
            c.append("  std::move(mojo_callback).Run(%s);" % ", ".join(
                "std::move(mojo_reply.%s)" % f.name for f in method.reply))
            c.append("  return true;")
            c.append("}")
            c.append("")
            args = "".join(", %s %s" % (cpp_type(f.type), f.name)
                           for f in method.reply)
            c.append("void Send%s%sReply(base::WeakPtr<::mojo::internal::"
                     "Connection> mojo_connection, uint64_t mojo_request_id%s) "
                     "{" % (interface.name, method.name, args))
            c.append("  %s mojo_reply;" % rp)
            for f in method.reply:
                c.append("  mojo_reply.%s = std::move(%s);" % (f.name, f.name))
            c.append("  ::mojo::internal::SendReply(mojo_connection, %d, "
                     "mojo_request_id, mojo_reply);" % method.ordinal)
            c.append("}")
            c.append("")
        c.append("}  // namespace")
        c.append("")
        for method in interface.methods:
            pp = "internal::%s_%s_Params" % (interface.name, method.name)
            c.append("void %sProxy::%s {" % (
                interface.name, method_signature(method, interface.name +
                                                 "::", "mojo_callback")))
            c.append("  %s mojo_params;" % pp)
            for f in method.params:
                if cpp_passes_by_copy(f.type):
                    c.append("  mojo_params.%s = %s;" % (f.name, f.name))
                else:
                    c.append("  mojo_params.%s = std::move(%s);"
                             % (f.name, f.name))
            if method.reply is None:
                c.append("  connection_->Send(::mojo::internal::EncodeBody("
                         "%d, 0, 0, mojo_params));" % method.ordinal)
            else:
                c.append("  connection_->SendWithReply(")
                c.append("      ::mojo::internal::EncodeBody(%d, "
                         "::mojo::kMessageExpectsResponse, 0, mojo_params)," %
                         method.ordinal)
                c.append("      base::BindOnce(&On%s%sReply, "
                         "std::move(mojo_callback)));" % (interface.name,
                                                          method.name))
            c.append("}")
            c.append("")
        c.append("bool %sStub::Accept(%s* impl, ::mojo::internal::Connection*"
                 " connection, ::mojo::Message& message, std::string* error) {"
                 % (interface.name, interface.name))
        c.append("  switch (message.ordinal()) {")
        for method in interface.methods:
            pp = "internal::%s_%s_Params" % (interface.name, method.name)
            c.append("    case %d: {" % method.ordinal)
            c.append("      if (!::mojo::internal::CheckRequestFlags(message, "
                     "%s, error)) {" % ("true" if method.reply is not None
                                         else "false"))
            c.append("        return false;")
            c.append("      }")
            c.append("      %s params;" % pp)
            c.append("      if (!::mojo::internal::DecodeBody(message, "
                     "&params, error)) {")
            c.append("        return false;")
            c.append("      }")
            args = ["std::move(params.%s)" % f.name for f in method.params]
            if method.reply is not None:
                args.append("base::BindOnce(&Send%s%sReply, "
                            "connection->GetWeakPtr(), message.request_id())"
                            % (interface.name, method.name))
            c.append("      impl->%s(%s);" % (method.name, ", ".join(args)))
            c.append("      return true;")
            c.append("    }")
        c.append("  }")
        c.append('  *error = "unknown method ordinal";')
        c.append("  return false;")
        c.append("}")
        c.append("")
    c.append("}  // namespace %s" % namespace)
    c.append("")
    return "\n".join(h), "\n".join(c)


# JavaScript ----------------------------------------------------------------

def js_type(type_):
    kind = type_.kind
    if kind == "bool":
        return "mojo.T.bool"
    if kind == "primitive":
        return "mojo.T.%s" % type_.name
    if kind == "string":
        return "mojo.T.string"
    if kind == "url":
        return "mojo.T.url"
    if kind == "enum":
        return "mojo.T.enumOf(%s)" % type_.name
    if kind == "struct":
        return "mojo.T.struct(() => %sSpec)" % type_.name
    if kind == "array":
        return "mojo.T.array(%s)" % js_type(type_.element)
    if kind == "remote":
        return "mojo.T.pendingRemote('%s')" % type_.name
    return "mojo.T.pendingReceiver(%sPendingReceiver)" % type_.name


def js_spec(record):
    fields = []
    for f in record.fields:
        fields.append("    {name: '%s', offset: %d, bit: %d, type: %s, "
                      "nullable: %s}," % (
                          js_name(f.name), f.offset, f.bit, js_type(f.type),
                          "true" if f.type.nullable else "false"))
    return "{\n  name: '%s',\n  size: %d,\n  fields: [\n%s\n  ],\n}" % (
        record.name, record.size, "\n".join(fields))


def js_name(name):
    parts = name.split("_")
    return parts[0] + "".join(p[:1].upper() + p[1:] for p in parts[1:])


def js_method(name):
    return name[:1].lower() + name[1:]


def generate_js(module, records, source_rel, runtime_name):
    module_short = module.name.split(".")[1]
    out = [
        "// Generated by tools/generate_mojom.py from %s; do not edit."
        % source_rel,
        "import {mojo} from './%s';" % runtime_name,
        "",
    ]
    for enum in module.enums:
        out.append("export const %s = Object.freeze({" % enum.name)
        for value, number in enum.values:
            out.append("  %s: %d," % (value, number))
        numbers = [n for _, n in enum.values]
        out.append("  MIN_VALUE: %d," % min(numbers))
        out.append("  MAX_VALUE: %d," % max(numbers))
        out.append("});")
        out.append("")
    for interface in module.interfaces:
        out.append("export class %sPendingReceiver {" % interface.name)
        out.append("  constructor(handle) { this.handle = handle; }")
        out.append("}")
        out.append("")
    for record in records:
        out.append("export const %sSpec = %s;" % (record.name,
                                                  js_spec(record)))
        out.append("")
    for interface in module.interfaces:
        full = "%s.%s" % (module.name, interface.name)
        methods = []
        for m in interface.methods:
            methods.append(
                "  %s: {ordinal: %d, params: %s_%s_ParamsSpec, reply: %s},"
                % (js_method(m.name), m.ordinal, interface.name, m.name,
                   "%s_%s_ResponseParamsSpec" % (interface.name, m.name)
                   if m.reply is not None else "null"))
        out.append("export const %sMethods = {\n%s\n};" % (
            interface.name, "\n".join(methods)))
        out.append("")
        out.append("export class %sRemote extends mojo.RemoteBase {" %
                   interface.name)
        out.append("  constructor(handle) {")
        out.append("    super('%s', %sMethods, handle);" % (full,
                                                           interface.name))
        out.append("  }")
        for m in interface.methods:
            names = [js_name(f.name) for f in m.params]
            out.append("  %s(%s) {" % (js_method(m.name), ", ".join(names)))
            out.append("    return this.$.call('%s', {%s});" % (
                js_method(m.name), ", ".join(names)))
            out.append("  }")
        out.append("}")
        out.append("")
        out.append("export class %s {" % interface.name)
        out.append("  static get $interfaceName() { return '%s'; }" % full)
        out.append("  // A remote bound to the browser's implementation.")
        out.append("  static getRemote() {")
        out.append("    const remote = new %sRemote();" % interface.name)
        out.append("    mojo.bindInterface('%s', "
                   "remote.$.bindNewPipeAndPassReceiver().handle);" % full)
        out.append("    return remote;")
        out.append("  }")
        out.append("}")
        out.append("")
        out.append("export class %sReceiver extends mojo.ReceiverBase {" %
                   interface.name)
        out.append("  constructor(impl) {")
        out.append("    super('%s', %sMethods, impl);" % (full,
                                                         interface.name))
        out.append("  }")
        out.append("}")
        out.append("")
        out.append("export class %sCallbackRouter extends "
                   "mojo.CallbackRouterBase {" % interface.name)
        out.append("  constructor() {")
        out.append("    super('%s', %sMethods);" % (full, interface.name))
        out.append("  }")
        out.append("}")
        out.append("")
    out.append("export const %sMojom = {name: '%s'};" % (
        js_name(module_short), module.name))
    out.append("")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mojom", required=True)
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--out-dir", required=True,
                        help="generated-sources root")
    parser.add_argument("--js-out", help="where the .mojom-webui.js goes")
    parser.add_argument("--runtime", help="the page-script runtime to copy")
    parser.add_argument("--runtime-out", help="where the runtime copy goes")
    args = parser.parse_args()

    rel = os.path.relpath(args.mojom, args.source_root).replace(os.sep, "/")
    try:
        with open(args.mojom, encoding="utf-8") as f:
            module = Parser(tokenize(strip_comments(f.read()))).parse()
        records = resolve(module)
    except (MojomError, ValueError, UnicodeDecodeError) as error:
        sys.stderr.write("%s: %s\n" % (args.mojom, error))
        return 1

    base = rel[:-len(".mojom")]
    header_include = base + ".mojom.h"
    header, source = generate_cpp(module, records, rel, header_include)
    outputs = {
        os.path.join(args.out_dir, base + ".mojom.h"): header,
        os.path.join(args.out_dir, base + ".mojom.cc"): source,
    }
    module_short = module.name.split(".")[1]
    if args.js_out:
        runtime_name = module_short + "_bindings.js"
        outputs[args.js_out] = generate_js(module, records, rel, runtime_name)
    if args.runtime and args.runtime_out:
        with open(args.runtime, encoding="utf-8") as f:
            outputs[args.runtime_out] = f.read()
    for path, text in outputs.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
