import QtQuick
import Orvane

// The grid's footer with the plugins' sections. It lives in a file of its own, not
// bound to the palette's: a view instantiates its footer outside the palette's
// context, which a bound component refuses.
QtObject {
    id: footer

    property CatalogModel catalogModel
    property CatalogDragProxy dragProxy
    property var geometry: ({})
    property real width: 0

    // Unbound on purpose (see above), so the linter's rule for bound ids is off here.
    // qmllint disable unqualified
    readonly property Component sections: Component {
        PluginCatalogSections {
            objectName: "pluginSections"
            width: footer.width
            catalogModel: footer.catalogModel
            dragProxy: footer.dragProxy
            geometry: footer.geometry
        }
    }
    // qmllint enable unqualified
}
