"""Reads a workbook written by the export with openpyxl, an independent
reader, and prints what the tests compare as JSON: the sheets in order, the
cells and links of the worksheets, and per chart its series, axis titles,
axis orientation and the legend's frame as found in the chart XML."""
import json
import re
import sys
import zipfile

import openpyxl


def rich_text(title):
    if title is None or title.tx is None or title.tx.rich is None:
        return None
    return "".join(run.t for p in title.tx.rich.p for run in (p.r or []))


def legend_frames(path):
    """The legend's fill and line colour of each chart part, by part name."""
    frames = {}
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if not re.fullmatch(r"xl/charts/chart\d+\.xml", name):
                continue
            xml = package.read(name).decode("utf-8")
            legend = re.search(r"<c:legend>(.*?)</c:legend>", xml, re.S)
            body = legend.group(1) if legend else ""
            fill = re.search(r"<c:spPr><a:solidFill><a:srgbClr val=\"(\w+)\"/></a:solidFill>", body)
            line = re.search(r"<a:ln><a:solidFill><a:srgbClr val=\"(\w+)\"/></a:solidFill></a:ln>", body)
            frames[name] = {"fill": fill.group(1) if fill else None, "line": line.group(1) if line else None}
    return frames


def dump(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book._sheets:
        entry = {"name": sheet.title, "kind": type(sheet).__name__}
        if entry["kind"] == "Worksheet":
            cells = {}
            links = {}
            fonts = {}
            for row in sheet.iter_rows():
                for cell in row:
                    if cell.value is not None:
                        cells[cell.coordinate] = cell.value
                        if cell.font is not None and cell.font.b:
                            fonts[cell.coordinate] = "bold " + str(cell.alignment.vertical)
                    if cell.hyperlink is not None:
                        links[cell.coordinate] = cell.hyperlink.location
            entry["cells"] = cells
            entry["links"] = links
            entry["bold"] = fonts
            entry["widths"] = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()}
        else:
            charts = []
            for chart in sheet._charts:
                charts.append({
                    "type": chart.tagname,
                    "series": [{"name": s.tx.strRef.f if s.tx and s.tx.strRef else None,
                                "x": s.xVal.numRef.f if s.xVal and s.xVal.numRef else None,
                                "y": s.yVal.numRef.f if s.yVal and s.yVal.numRef else None}
                               for s in chart.series],
                    "x_title": rich_text(chart.x_axis.title),
                    "y_title": rich_text(chart.y_axis.title),
                    "y_orientation": chart.y_axis.scaling.orientation,
                    "x_gridlines": chart.x_axis.majorGridlines is not None,
                    "y_gridlines": chart.y_axis.majorGridlines is not None,
                })
            entry["charts"] = charts
        sheets.append(entry)
    return {"sheets": sheets, "legend_frames": legend_frames(path)}


if __name__ == "__main__":
    json.dump(dump(sys.argv[1]), sys.stdout)
