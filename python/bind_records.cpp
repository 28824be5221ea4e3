// Structure records: reading any supported file, bytes or Python stream record by record,
// the record's atoms, bonds, SD properties and data items as Python values, its chemistry
// (formula, weights, rings, hydrogens, fragment counts) and writing records back out.
#include <pybind11/stl.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bindings.h"
#include "platform/Errors.h"
#include "python_stream.h"
#include "records/GzipStream.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"

namespace chemdesk_python {

namespace py = pybind11;

namespace {

// One atom of a record's table.
struct Atom {
  int32_t index = 0, element = 0, mass_number = 0, charge = 0, hydrogens = 0;
  std::string symbol;
  double x = 0.0, y = 0.0, z = 0.0;
  // Only occupied connection slots are stored, in slot order.
  std::vector<std::pair<int32_t, int32_t>> neighbours;  // (atom, bond type)
};

// One bond of a record's table, its lower atom first.
struct Bond {
  // BondsOf fills the pairs so that first < second.
  int32_t first = 0, second = 0, type = 0;
};

// Text from a structure file: 8-bit characters, taken as Latin-1.
py::str Latin1(const std::string& Bytes) {
  // Latin-1 maps each byte to the code point of the same value, so any byte string decodes with
  // its length unchanged. reinterpret_steal takes over the new reference that the decode returns.
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeLatin1(Bytes.data(), static_cast<Py_ssize_t>(Bytes.size()), nullptr));
}

bool IsPath(const py::object& Source) {
  // Only str and os.PathLike objects count as paths. bytes have no __fspath__, so the Reader
  // treats them as file content rather than as a file name.
  return py::isinstance<py::str>(Source) || py::hasattr(Source, "__fspath__");
}

std::string PathOf(const py::object& Source) {
  // os.fsdecode turns a str or PathLike into str. The cast then yields its UTF-8 bytes for the
  // file APIs.
  return py::str(py::module_::import("os").attr("fsdecode")(Source)).cast<std::string>();
}

bex::TRecordFormat FormatNamed(const std::string& Name) {
  const std::optional<bex::TRecordFormat> format = bex::FormatFromText(Name);
  if (!format)
    throw py::value_error("the format is mol, sdf, ctab, contab or ctabg, not '" + Name + "'");
  return *format;
}

std::optional<bex::TMDLVersion> VersionNamed(const std::optional<std::string>& Name) {
  // A missing version stays empty, which leaves the writer its own default.
  if (!Name) return std::nullopt;
  if (*Name == "V2000" || *Name == "v2000") return bex::TMDLVersion::V2000;
  if (*Name == "V3000" || *Name == "v3000") return bex::TMDLVersion::V3000;
  // Only these exact spellings are accepted. "V2000 " with a trailing space, or "2000", raises
  // ValueError.
  throw py::value_error("the MDL version is 'V2000' or 'V3000', not '" + *Name + "'");
}

// Reads records from a path, from bytes or from a Python binary stream.
class Reader {
 public:
  // The path test comes first, so a str is always a path and never content. Name is passed on only
  // for bytes and stream sources; a path reader receives no name. bytes and bytearray are copied
  // whole into the string stream, while a stream object is read through PythonReadBuffer as the
  // reader asks for data.
  Reader(const py::object& Source, const std::optional<std::string>& Format, bool FoldHydrogens,
         const std::string& Name) {
    bex::TReadOptions options;
    options.FoldHydrogens = FoldHydrogens;
    if (Format) options.Format = FormatNamed(*Format);
    if (IsPath(Source)) {
      FReader = std::make_unique<bex::TRecordReader>(PathOf(Source), options);
      return;
    }
    if (py::isinstance<py::bytes>(Source) || py::isinstance<py::bytearray>(Source)) {
      FStream = std::make_unique<std::istringstream>(Source.cast<std::string>());
    } else if (py::hasattr(Source, "read")) {
      FBuffer = std::make_unique<PythonReadBuffer>(Source);
      FStream = std::make_unique<std::istream>(FBuffer.get());
    } else {
      throw py::type_error("a Reader reads a path, bytes or a binary stream");
    }
    FReader = std::make_unique<bex::TRecordReader>(*FStream, options, Name);
    // The buffer's error is checked once here, right after the reader is built, as well as after
    // each Next, each time with the interpreter lock held.
    RaiseStreamError();
  }

  bex::TMolRecord Next() {
    bex::TMolRecord record;
    bool read = false;
    {
      const py::gil_scoped_release unlocked;  // first: the buffer may take the lock to read
      // The mutex is taken only after the interpreter lock is released, so a thread waiting its
      // turn on a shared reader lets other Python threads run.
      const std::lock_guard<std::mutex> one(FNextCall);
      read = FReader->Next(record);
    }
    // This check comes before the end test. When the buffer has an error to raise, that error
    // takes precedence over StopIteration.
    RaiseStreamError();
    // pybind11 turns this exception into StopIteration, which ends a Python for loop over the
    // reader.
    if (!read) throw py::stop_iteration();
    // The record is built in C++ and returned by value to become a new Python Record.
    return record;
  }

  std::string FormatText() const { return bex::FormatName(FReader->Format()); }
  const std::string& Name() const { return FReader->Name(); }

 private:
  void RaiseStreamError() {
    if (FBuffer) FBuffer->RaisePendingError();
  }

  // Members are destroyed in reverse order of declaration. FReader goes first, then the stream it
  // reads, then the buffer under that stream, so none of them outlives what it depends on.
  std::unique_ptr<PythonReadBuffer> FBuffer;
  std::unique_ptr<std::istream> FStream;
  std::unique_ptr<bex::TRecordReader> FReader;
  std::mutex FNextCall;  // threads may share a reader while the interpreter lock is released
};

// Writes records to a path (gzip for a name ending in .gz) or to a Python binary stream.
class Writer {
 public:
  Writer(const py::object& Dest, const std::string& Format,
         const std::optional<std::string>& Version) {
    // Both names are checked before anything is opened, so a bad format or version raises
    // ValueError without creating or truncating a file.
    const bex::TWriteOptions options{FormatNamed(Format), VersionNamed(Version)};
    if (IsPath(Dest)) {
      const std::string path = PathOf(Dest);
      // Binary mode writes line ends exactly as the record writer produces them, with no platform
      // translation.
      FFile.open(path, std::ios::binary);
      if (!FFile) throw bex::EInOutError(path + ": cannot be written");
      FOut = &FFile;
      // ends_with is case-sensitive, so "out.sdf.gz" is compressed and "out.sdf.GZ" is not. The
      // gzip stream writes into FFile, and records go to the gzip stream.
      if (path.ends_with(".gz")) {
        FGzip = std::make_unique<bex::TGzipOStream>(FFile);
        FOut = FGzip.get();
      }
    } else if (py::hasattr(Dest, "write")) {
      // For a Python stream, records collect in FText, and Pass hands them to write() after each
      // record.
      FWrite = Dest.attr("write");
      FOut = &FText;
    } else {
      throw py::type_error("a Writer writes to a path or a binary stream");
    }
    // The record writer writes through *FOut. FWriter is declared last, so it is destroyed before
    // the gzip stream and the file it writes to.
    FWriter = std::make_unique<bex::TRecordWriter>(*FOut, options);
  }

  void Write(const bex::TMolRecord& Record) {
    // FOut is set to null by Close, so a write after close raises ValueError.
    if (FOut == nullptr) throw py::value_error("the writer is closed");
    FWriter->Write(Record);
    Pass();
  }

  // A second Close returns at once. The gzip stream is finished before the file is closed, so its
  // final bytes reach FFile. FOut is cleared before the file check, so a stream destination leaves
  // its Python object open, and a failing close still leaves the writer closed.
  void Close() {
    if (FOut == nullptr) return;
    if (FGzip) FGzip->Finish();
    FOut = nullptr;
    if (!FFile.is_open()) return;
    FFile.close();
    // A failed close sets the stream's failbit, which is reported here as InOutError.
    if (!FFile) throw bex::EInOutError("the output could not be written");
  }

  // FWriter is kept after Close, so written and warnings stay readable once the writer is closed.
  int32_t Written() const { return FWriter->Written(); }
  const std::vector<std::string>& Warnings() const { return FWriter->Warnings(); }

 private:
  // Hands what a Python stream is owed to its write().
  void Pass() {
    if (!FWrite) return;
    // Each record's text goes to write() as one bytes object. Clearing FText afterwards means the
    // next call sends only new text.
    FWrite(py::bytes(FText.str()));
    FText.str({});
  }

  std::ofstream FFile;
  std::unique_ptr<bex::TGzipOStream> FGzip;
  std::ostringstream FText;
  py::object FWrite;
  std::ostream* FOut = nullptr;
  std::unique_ptr<bex::TRecordWriter> FWriter;
};

// A fresh writer is made for each call, with this call's format and version. An unknown name
// raises ValueError before anything is written.
std::string RecordText(const bex::TMolRecord& Record, const std::string& Format,
                       const std::optional<std::string>& Version) {
  std::ostringstream out;
  bex::TRecordWriter writer(out, {FormatNamed(Format), VersionNamed(Version)});
  writer.Write(Record);
  return out.str();
}

bex::TMolRecord FirstRecord(const py::bytes& Text, const std::optional<std::string>& Format) {
  // The Reader is reused with hydrogens not folded and an empty name. Only the first record is
  // returned; any records after it are not read.
  Reader reader(Text, Format, false, "");
  try {
    return reader.Next();
  } catch (const py::stop_iteration&) {
    // Empty text, or text with no record, ends the reader at once, and that end is reported as
    // ValueError instead of StopIteration.
    throw py::value_error("the text holds no structure");
  }
}

std::vector<Atom> AtomsOf(const bex::TMolRecord& Record) {
  const bex::TCTab& table = Record.Table();
  std::vector<Atom> atoms;
  // Table atoms are 1-based, and the list keeps them in that order, so atoms[0] is table atom 1.
  for (int32_t i = 1; i <= table.GetNAtoms(); ++i) {
    Atom atom;
    atom.index = i;
    atom.element = table.GetAtNum(i);
    atom.symbol = bex::CElemSymb(atom.element);
    atom.mass_number = table.GetAtWeight(i);
    atom.charge = table.GetCharge(i);
    atom.hydrogens = table.NrHAtoms(i);
    atom.x = table.GetCoords(i, 1);
    atom.y = table.GetCoords(i, 2);
    atom.z = table.GetCoords(i, 3);
    // A connection slot holding 0 is empty and is skipped.
    for (int32_t k = 1; k <= bex::kMaxConn; ++k)
      if (table.GetConnTo(i, k) != 0)
        atom.neighbours.emplace_back(table.GetConnTo(i, k), table.GetTypConn(i, k));
    atoms.push_back(std::move(atom));
  }
  return atoms;
}

std::vector<Bond> BondsOf(const bex::TMolRecord& Record) {
  std::vector<Bond> bonds;
  for (const Atom& atom : AtomsOf(Record))
    for (const auto& [other, type] : atom.neighbours)
      if (other > atom.index) bonds.push_back({atom.index, other, type});
  return bonds;
}

py::dict PropertiesOf(const bex::TMolRecord& Record) {
  py::dict properties;
  for (const bex::TPropRec& prop : Record.Props)
    if (!prop.ID.empty()) properties[Latin1(prop.ID)] = prop.Par;
  return properties;
}

// The value lines of a data item without the line end of the last one.
py::str ItemValue(const bex::TDataItem& Item) {
  std::string value = Item.Value;
  // Only one line end is removed. "12.5\n" gives "12.5", "a\nb\n" gives "a\nb", and "x\n\n" gives
  // "x\n".
  if (value.ends_with('\n')) value.pop_back();
  return Latin1(value);
}

py::dict DataOf(const bex::TMolRecord& Record) {
  py::dict data;
  for (const bex::TDataItem& item : Record.DataItems)
    if (!data.contains(Latin1(item.Name))) data[Latin1(item.Name)] = ItemValue(item);
  return data;
}

py::list DataItemsOf(const bex::TMolRecord& Record) {
  py::list items;
  for (const bex::TDataItem& item : Record.DataItems)
    items.append(py::make_tuple(Latin1(item.Name), ItemValue(item)));
  return items;
}

// --- Chemistry, computed on a copy: ring perception overwrites AtFlag and Attrib. ---

std::vector<std::vector<int32_t>> RingsOf(const bex::TCTab& Table) {
  bex::TCTab work;
  work.CopyFrom(Table);
  bex::RingListType rings;
  work.FindSSSR(rings);
  std::vector<std::vector<int32_t>> list;
  for (int32_t r = 1; r <= rings.NrOfRings; ++r) {
    const bex::RingType& ring = rings.RList[r];
    // Only the first RingSize entries of AtList belong to the ring, so a six-membered ring yields
    // six atom indices.
    list.emplace_back(ring.AtList.begin(), ring.AtList.begin() + ring.RingSize);
  }
  return list;
}

std::vector<int32_t> AttributesOf(const bex::TCTab& Table) {
  bex::TCTab work;
  work.CopyFrom(Table);
  // CalcAttributes runs on the copy for the same reason as ring perception, leaving the record's
  // table untouched.
  work.CalcAttributes();
  std::vector<int32_t> attributes;
  for (int32_t i = 1; i <= work.GetNAtoms(); ++i) attributes.push_back(work.GetAttrib(i));
  return attributes;
}

std::optional<Formula> FormulaOf(const bex::TCTab& Table) {
  bex::TFormulaRec parts;
  // When the formula cannot be computed, None is returned to Python.
  if (!Table.CalcMolecularFormula(parts)) return std::nullopt;
  return Formula(parts);
}

std::optional<double> MonoisotopicOf(const bex::TCTab& Table) {
  const double mass = Table.CalcMonoisotopicMolWeight();
  // A zero weight means failure only when there are atoms. An empty table returns 0.0 rather than
  // None.
  if (mass == 0.0 && Table.GetNAtoms() > 0) return std::nullopt;
  return mass;
}

py::dict FragmentCountsOf(const bex::TCTab& Table) {
  py::dict counts;
  // The keys are the fragment type names, filled for kinds 0 up to kFrgTypeCount − 1 in order.
  for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
    counts[py::str(std::string(bex::FrgTypeName(kind)))] =
        Table.FragmentCount(static_cast<bex::FrgType>(kind));
  return counts;
}

std::vector<int32_t> FragmentCodesOf(const bex::TCTab& Table) {
  std::vector<int32_t> codes;
  int32_t outerBonds = 0;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    codes.push_back(Table.FragmentCode(i, outerBonds));
  return codes;
}

// The figures of a property table row, computed in one call without the interpreter lock.
struct Summary {
  std::optional<Formula> formula;
  double chemical = 0.0;
  std::optional<double> monoisotopic;
  size_t rings = 0;
  std::vector<int32_t> counts;
};

py::dict SummaryOf(const bex::TMolRecord& Record) {
  Summary summary;
  {
    // All computation happens here without the interpreter lock, and the dict is built only after
    // the lock is taken back.
    const py::gil_scoped_release unlocked;
    const bex::TCTab& table = Record.Table();
    summary.formula = FormulaOf(table);
    summary.chemical = table.CalcChemMolWeight();
    summary.monoisotopic = MonoisotopicOf(table);
    summary.rings = RingsOf(table).size();
    for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
      summary.counts.push_back(table.FragmentCount(static_cast<bex::FrgType>(kind)));
  }
  py::dict row;
  row["formula"] = summary.formula ? py::cast(FormulaText(*summary.formula)) : py::none();
  // nominal and exact come from the formula, so both are None exactly when formula is None.
  row["nominal"] = summary.formula ? py::cast(summary.formula->Get().NominalMolWgt()) : py::none();
  row["exact"] = summary.formula ? py::cast(summary.formula->Get().ExactMolWgt()) : py::none();
  row["chemical"] = summary.chemical;
  // An empty optional becomes None in the dict.
  row["monoisotopic"] = summary.monoisotopic;
  row["ring_count"] = summary.rings;
  for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
    row[py::str(std::string(bex::FrgTypeName(kind)))] = summary.counts[static_cast<size_t>(kind)];
  return row;
}

// Atom and Bond are registered before Record so that the signatures of its atoms and bonds
// properties name these Python types. Each access of neighbours converts the vector into a new
// Python list.
void BindAtomAndBond(py::module_& Module) {
  py::class_<Atom>(Module, "Atom", "One atom of a structure: element, isotope, charge, place.")
      .def_readonly("index", &Atom::index, "1-based position in the table")
      .def_readonly("element", &Atom::element, "atomic number")
      .def_readonly("symbol", &Atom::symbol)
      .def_readonly("mass_number", &Atom::mass_number, "0 when the file gave none")
      .def_readonly("charge", &Atom::charge)
      .def_readonly("hydrogens", &Atom::hydrogens, "implicit and stored hydrogens")
      .def_readonly("x", &Atom::x)
      .def_readonly("y", &Atom::y)
      .def_readonly("z", &Atom::z)
      .def_readonly("neighbours", &Atom::neighbours, "(atom index, bond type) pairs")
      .def("__repr__", [](const Atom& A) {
        // An atom at index 3 with symbol C prints as Atom(3, 'C').
        return "Atom(" + std::to_string(A.index) + ", '" + A.symbol + "')";
      });
  py::class_<Bond>(Module, "Bond", "One bond: its atoms (lower first) and type 1..4.")
      .def_readonly("first", &Bond::first)
      .def_readonly("second", &Bond::second)
      .def_readonly("type", &Bond::type, "1 single, 2 double, 3 triple, 4 aromatic")
      .def("__repr__", [](const Bond& B) {
        // A single bond between atoms 1 and 2 prints as Bond(1, 2, 1).
        return "Bond(" + std::to_string(B.first) + ", " + std::to_string(B.second) + ", " +
               std::to_string(B.type) + ")";
      });
}

// The atoms, bonds, properties and data views are rebuilt from the table on every access, so
// changing a returned list does not change the record.
void BindRecordFields(py::class_<bex::TMolRecord>& Class) {
  Class.def_readonly("number", &bex::TMolRecord::Number, "1-based position in the input")
      .def_readonly("first_line", &bex::TMolRecord::FirstLine)
      .def_readonly("ok", &bex::TMolRecord::Ok, "True when the table holds the structure")
      .def_readonly("well_formed", &bex::TMolRecord::WellFormed)
      .def_readonly("error", &bex::TMolRecord::Error, "why not ok, naming the line")
      .def_readonly("warnings", &bex::TMolRecord::Warnings)
      .def_property_readonly("format",
                             [](const bex::TMolRecord& R) { return bex::FormatName(R.Format); })
      .def_property_readonly("name",
                             [](const bex::TMolRecord& R) { return R.Table().GetStrucName(); })
      .def_property_readonly("cas",
                             [](const bex::TMolRecord& R) {
                               // When the binary CAS number is 0, cas is an empty string.
                               return R.Table().GetBinCASNr() == 0 ? std::string()
                                                                   : R.Table().GetCASNr();
                             })
      .def_property_readonly("num_atoms",
                             [](const bex::TMolRecord& R) { return R.Table().GetNAtoms(); })
      .def_property_readonly("atoms", &AtomsOf)
      .def_property_readonly("bonds", &BondsOf)
      .def_property_readonly("properties", &PropertiesOf, "numeric SD properties by name")
      .def_property_readonly("data", &DataOf, "SD data items by name (the first of a name)")
      .def_property_readonly("data_items", &DataItemsOf, "every SD data item as (name, value)")
      .def_property_readonly(
          "text", [](const bex::TMolRecord& R) { return Latin1(R.Text); }, "the record as read");
}

// Nothing here is cached. Each access recomputes the value, and rings and attributes copy the
// whole table every time.
void BindRecordChemistry(py::class_<bex::TMolRecord>& Class) {
  Class
      .def_property_readonly(
          "formula", [](const bex::TMolRecord& R) { return FormulaOf(R.Table()); },
          "The sum formula; None beyond 20 kinds of atoms.")
      .def(
          "chemical_weight",
          [](const bex::TMolRecord& R, const std::string& Table) {
            // The weight table is looked up by name on each call, "classic" by default.
            return R.Table().CalcChemMolWeight(WeightTableNamed(Table));
          },
          py::arg("table") = "classic", "The average molecular weight, hydrogens included.")
      .def_property_readonly(
          "monoisotopic", [](const bex::TMolRecord& R) { return MonoisotopicOf(R.Table()); },
          "The monoisotopic weight; None when an atom's isotope is not in the isotope table.")
      .def_property_readonly(
          "rings", [](const bex::TMolRecord& R) { return RingsOf(R.Table()); },
          "The smallest set of smallest rings, each as its atom indices.")
      .def_property_readonly(
          "attributes", [](const bex::TMolRecord& R) { return AttributesOf(R.Table()); },
          "The ring attribute byte of each atom.")
      .def_property_readonly(
          "fragment_counts", [](const bex::TMolRecord& R) { return FragmentCountsOf(R.Table()); },
          "The 29 fragment counts by name.")
      .def_property_readonly(
          "fragment_codes", [](const bex::TMolRecord& R) { return FragmentCodesOf(R.Table()); },
          "The fragment code of each atom.")
      .def("summary", &SummaryOf,
           "formula, nominal, exact, chemical, monoisotopic, ring_count and the fragment counts "
           "as one dict: a row of a property table.");
}

// No constructor is bound, so Python gets a Record only through from_text, a Reader or a copy.
void BindRecord(py::module_& Module) {
  py::class_<bex::TMolRecord> record(
      Module, "Record", "One structure record: the table and all its file said around it.");
  record.def_static("from_text", &FirstRecord, py::arg("text"), py::arg("format") = py::none(),
                    "The first record of a molfile, SD or clear-text text (bytes).");
  BindRecordFields(record);
  BindRecordChemistry(record);
  record
      .def("to_text", &RecordText, py::arg("format") = "sdf", py::arg("version") = py::none(),
           "The record written as mol, sdf, ctab, contab or ctabg text (8-bit bytes), as "
           "V2000 or V3000 (default: as read).")
      .def("set_bond_stereo", &bex::TMolRecord::SetBondStereo, py::arg("narrow"), py::arg("wide"),
           py::arg("code"),
           "Sets the MDL stereo code of the bond narrow-wide (table atom numbers, narrow end "
           "first): 0 plain, 1 wedge, 4 either, 6 hashed wedge on a single bond; 0 or 3 on a "
           "double bond. Written with the record in place of the file's; False, with nothing "
           "set, when the atoms are not bonded or the code does not fit the bond.")
      .def_property_readonly("bond_stereo", &bex::TMolRecord::BondStereos,
                             "{(narrow, wide): code} of every bond written with a stereo code")
      .def("copy", &bex::TMolRecord::Clone)
      .def("__copy__", &bex::TMolRecord::Clone)
      .def("__deepcopy__", [](const bex::TMolRecord& R, const py::dict&) { return R.Clone(); })
      .def("__repr__", [](const bex::TMolRecord& R) {
        // A record numbered 1, named benzene, with six atoms prints as "<Record 1 'benzene' 6
        // atoms>"; ", bad" is appended when ok is false.
        return "<Record " + std::to_string(R.Number) + " '" + R.Table().GetStrucName() + "' " +
               std::to_string(R.Table().GetNAtoms()) + " atoms" + (R.Ok ? "" : ", bad") + ">";
      });
}

void BindReaderAndWriter(py::module_& Module) {
  py::class_<Reader>(Module, "Reader",
                     "The records of a structure file, bytes or binary stream, one at a time.")
      .def(py::init<const py::object&, const std::optional<std::string>&, bool,
                    const std::string&>(),
           py::arg("source"), py::arg("format") = py::none(), py::kw_only(),
           py::arg("fold_hydrogens") = false, py::arg("name") = "",
           "source: a path ('-' for stdin), bytes or a binary stream; gzip is inflated. The "
           "format comes from the name or the content unless given (mol, sdf, ctab, contab, "
           "ctabg). InOutError when the input cannot be opened or its gzip data is damaged.")
      .def("__iter__", [](Reader& R) -> Reader& { return R; })
      .def("__next__", &Reader::Next)
      .def_property_readonly("format", &Reader::FormatText)
      .def_property_readonly("name", &Reader::Name);
  py::class_<Writer>(Module, "Writer", "Writes records to a file (.gz compressed) or stream.")
      .def(py::init<const py::object&, const std::string&, const std::optional<std::string>&>(),
           py::arg("dest"), py::arg("format") = "sdf", py::arg("version") = py::none())
      .def("write", &Writer::Write, py::arg("record"),
           "Writes one record; InOutError when the output fails or a molfile gets a second.")
      .def("close", &Writer::Close)
      .def_property_readonly("written", &Writer::Written)
      .def_property_readonly("warnings", &Writer::Warnings,
                             "what the last write could not carry over")
      .def("__enter__", [](Writer& W) -> Writer& { return W; })
      .def("__exit__", [](Writer& W, const py::args&) { W.Close(); });
}

}  // namespace

// Atom and Bond come first and Record before Reader and Writer, so later signatures can name the
// types registered earlier.
void BindRecords(py::module_& Module) {
  BindAtomAndBond(Module);
  BindRecord(Module);
  BindReaderAndWriter(Module);
}

}  // namespace chemdesk_python
